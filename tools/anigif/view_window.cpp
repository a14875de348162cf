/*
 * Builds the view window: a stage holding the control's widget, a status label and a greyed
 * key-help label, stacked vertically. A local file loads at the GIF's own extent and the window is
 * sized around it. An address starts a background read whose signals set a note appended to the
 * status. An event filter refits the widget to the stage on each stage resize. Keys drive Stretch,
 * Mirrored and the playback actions, and the status follows keys, frames and loop ends.
 */
#include "tools/anigif/view_window.h"

#include "anigif/control/uc_ani_gif.h"
#include "platform/ani_gif_widget.h"
#include "tools/anigif/gif_file.h"

#include <QEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace vexmoro {
namespace {

// Any Action value outside the three play states reads as "?".
const char* actionName(std::int32_t action)
{
    switch (static_cast<anigif::PlayState>(action)) {
    case anigif::PlayState::Stopped:
        return "stopped";
    case anigif::PlayState::Playing:
        return "playing";
    case anigif::PlayState::Paused:
        return "paused";
    }
    return "?";
}

} // namespace

const char* const ViewWindow::kKeyHelp =
    "P play · Space pause · N step · R restart · S stop · 0–4 Stretch · Ctrl+0–3 Mirrored · Q quit";

ViewWindow::ViewWindow(platform::Scheduler& scheduler, platform::MessageBoxes& messages)
    : m_stage(new QWidget(this))
    , m_gif(new platform::AniGifWidget(scheduler, messages, m_stage))
    , m_status(new QLabel(this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_stage, 1);
    layout->addWidget(m_status);
    auto* keys = new QLabel(QString::fromUtf8(kKeyHelp), this);
    keys->setEnabled(false);
    layout->addWidget(keys);
    m_stage->installEventFilter(this);
    connect(m_gif, &platform::AniGifWidget::FrameChanged, this, &ViewWindow::updateStatus);
    connect(m_gif, &platform::AniGifWidget::LoopsEnded, this, &ViewWindow::updateStatus);
    updateStatus();
}

bool ViewWindow::open(const std::string& utf8File)
{
    // Any text containing "://" counts as an address and skips the file load entirely.
    if (utf8File.find("://") != std::string::npos)
        return openAddress(utf8File);
    // The control loads at the GIF's own size: the widget takes the extent
    // as soon as the load has parsed it, before the surfaces are planned.
    anigif::ClientSize extent{0, 0};
    const anigif::LoadResult loaded =
        m_gif->control().loadFile(utf8File, [&](const anigif::GifMetrics& m) -> std::int64_t {
            extent = {m.extentWidth, m.extentHeight};
            m_gif->resize(extent.width, extent.height);
            return 0;
        });
    if (!loaded) {
        // Why, for a file that is no readable GIF; the command then adds that
        // the GIF does not load, which is all it says of the others.
        if (loaded.failure != anigif::LoadFailure::OverBudget && loaded.failure != anigif::LoadFailure::OutOfMemory)
            reportLoadFailure(utf8File, loaded, stderr);
        return false;
    }
    setWindowTitle(QStringLiteral("anigif view – %1").arg(QFileInfo(QString::fromStdString(utf8File)).fileName()));
    // The window opens around the picture at its own size (as tall as it, at
    // least as wide), and may shrink below it.
    m_stage->setMinimumSize(extent.width, extent.height);
    // sizeHint still includes the stage's temporary minimum, so the window fits the picture plus
    // the status and key lines.
    resize(sizeHint());
    m_stage->setMinimumSize(1, 1);
    updateStatus();
    return true;
}

bool ViewWindow::openAddress(const std::string& url)
{
    // The read runs in the background; the control fits what it brings into the stage.
    m_remote = QStringLiteral(" · reading ") + QString::fromStdString(url);
    // With a direct connection the handler runs inside the emitting call. It only sets m_remote,
    // so the note shows at the status line's next update.
    connect(
        m_gif, &platform::AniGifWidget::RemoteLoadComplete, this,
        [this](float w, float h, bool&) { m_remote = QStringLiteral(" · RemoteLoadComplete %1 x %2").arg(w).arg(h); },
        Qt::DirectConnection);
    connect(m_gif, &platform::AniGifWidget::RemoteLoadFailure, this, [this] {
        m_remote = QStringLiteral(" · RemoteLoadFailure");
        updateStatus();
    });
    setWindowTitle(QStringLiteral("anigif view – %1").arg(QString::fromStdString(url)));
    // No extent is known before the read, so the window opens around a 250 by 250 stage. The
    // minimum then drops back to 1 by 1, as for a file.
    m_stage->setMinimumSize(250, 250);
    resize(sizeHint());
    m_stage->setMinimumSize(1, 1);
    m_gif->control().LoadAnimatedGIF_Remote(url);
    updateStatus();
    return true;
}

QString ViewWindow::statusText() const
{
    const anigif::ucAniGIF& c = m_gif->control();
    // m_remote is appended after the Mirrored value; it stays empty unless an address was opened.
    return QStringLiteral("CurrentFrame %1 of %2 · Action %3 (%4) · LoopsRemaining %5 · Stretch %6 · Mirrored %7")
        .arg(c.CurrentFrame())
        .arg(c.FrameCount())
        .arg(c.Action())
        .arg(QString::fromUtf8(actionName(c.Action())))
        .arg(c.LoopsRemaining())
        .arg(c.Stretch())
        .arg(c.Mirrored()) + m_remote;
}

void ViewWindow::updateStatus()
{
    m_status->setText(statusText());
}

void ViewWindow::fitToStage()
{
    m_gif->resize(m_stage->size());
}

bool ViewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_stage && event->type() == QEvent::Resize)
        fitToStage();
    return QWidget::eventFilter(watched, event);
}

void ViewWindow::keyPressEvent(QKeyEvent* event)
{
    anigif::ucAniGIF& c = m_gif->control();
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    // Plain 0 to 4 set Stretch and refit at once, since the drawn size depends on the mode. With
    // Ctrl only 0 to 3 set Mirrored, so Ctrl+4 falls through to the base handler.
    if (key >= Qt::Key_0 && key <= Qt::Key_4 && !ctrl) {
        c.setStretch(key - Qt::Key_0);
        fitToStage();
    } else if (key >= Qt::Key_0 && key <= Qt::Key_3 && ctrl) {
        c.setMirrored(key - Qt::Key_0);
    } else if (key == Qt::Key_P) {
        c.setAction(anigif::ActionCommand::Play);
    } else if (key == Qt::Key_Space) {
        c.setAction(anigif::ActionCommand::Pause);
    } else if (key == Qt::Key_N) {
        c.setAction(anigif::ActionCommand::Step);
    } else if (key == Qt::Key_R) {
        c.setAction(anigif::ActionCommand::Restart);
    } else if (key == Qt::Key_S) {
        c.setAction(anigif::ActionCommand::Stop);
    } else if (key == Qt::Key_Q || key == Qt::Key_Escape) {
        close();
    } else {
        // Keys not handled here go to QWidget and return early, skipping the status refresh.
        QWidget::keyPressEvent(event);
        return;
    }
    updateStatus();
}

} // namespace vexmoro
