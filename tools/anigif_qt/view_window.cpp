#include "tools/anigif_qt/view_window.h"

#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/draw_scale.h"
#include "library/ani_gif_widget_p.h"
#include "platform/widgets/screen_twips.h"
#include "tools/anigif/gif_file.h"
#include "tools/printable_text.h"

#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

namespace vexmoro {
namespace {

// Room a window manager takes around a window for its frame and title bar;
// the window is sized before it has one.
constexpr QSize kFrameAllowance{16, 48};
// Laying out the status's text costs more than drawing a small GIF's frame,
// and nobody reads a frame number that changes 25 times a second: while the
// GIF plays, the status follows its frames this often at most.
constexpr core::Milliseconds kFrameStatusInterval{200};
// The stage offered while an address is read.
constexpr QSize kRemoteStage{250, 250};
// The status at its longest, which the window opens wide enough to show.
const char* const kWidestStatus[] = {
    "CurrentFrame 32764 of 32764 · Action 2 (paused) · LoopsRemaining 65535",
    "Stretch 3 (shrink only) · Mirrored 3 (both ways) · 32767 × 32767 px at 100 %, opened smaller to fit the screen",
};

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

const char* stretchName(std::int32_t stretch)
{
    switch (static_cast<anigif::StretchMode>(stretch)) {
    case anigif::StretchMode::Clip:
        return "clip";
    case anigif::StretchMode::Proportional:
        return "fit";
    case anigif::StretchMode::Fill:
        return "fill";
    case anigif::StretchMode::ShrinkOnly:
        return "shrink only";
    case anigif::StretchMode::Natural:
        return "natural";
    }
    return "?";
}

// Bit 1 of the style flips left to right, bit 2 top to bottom.
const char* mirrorName(std::int32_t style)
{
    static const char* const kNames[] = {"none", "left-right", "top-bottom", "both ways"};
    return kNames[style & 3];
}

QString percent(float factor)
{
    return QString::number(std::lround(factor * 100.0));
}

// The status is plain text: no number or reason may turn into markup.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    // A text that grows, a number gaining a digit, must not widen the
    // window: the label takes the width it is given and cuts what is over.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    label->setMinimumWidth(1);
    return label;
}

} // namespace

const char* const ViewWindow::kKeyHelp = "P play · Space pause · N step · R restart · S stop · Q quit\n"
                                         "0–4 Stretch · Ctrl+0–3 Mirrored · resize the window to see Stretch at work";

ViewWindow::ViewWindow(core::Scheduler& scheduler, platform::MessageBoxes& messages)
    : m_scheduler(scheduler)
    , m_stage(new QWidget(this))
    , m_gif(anigif::AniGifWidgetPrivate::create(scheduler, messages, m_stage))
    , m_status(plainLabel(QString(), this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(m_stage, 1);
    // Two lines of status always, so its height never changes either.
    const int margin = 6;
    m_status->setContentsMargins(margin, 2, margin, 0);
    m_status->setText(QStringLiteral("\n"));
    m_status->setFixedHeight(m_status->sizeHint().height());
    m_status->setObjectName(QStringLiteral("status"));
    layout->addWidget(m_status);
    // The keys in the window's text colour: a disabled label's pale grey
    // is hard to read.
    QLabel* keys = plainLabel(QString::fromUtf8(kKeyHelp), this);
    keys->setContentsMargins(margin, 0, margin, 0);
    keys->setObjectName(QStringLiteral("keys"));
    layout->addWidget(keys);
    m_stage->installEventFilter(this);
    m_stage->setMinimumSize(1, 1);
    connect(m_gif, &anigif::AniGifWidget::frameChanged, this, &ViewWindow::updateStatusForFrame);
    connect(m_gif, &anigif::AniGifWidget::loopsEnded, this, &ViewWindow::updateStatus);
    updateStatus();
}

ViewWindow::~ViewWindow()
{
    if (m_frameStatusDue)
        m_scheduler.cancel(*m_frameStatusDue);
}

bool ViewWindow::open(const std::string& utf8File, std::FILE* reasons)
{
    if (utf8File.find("://") != std::string::npos)
        return openAddress(utf8File);
    // The control loads at the GIF's own size: the widget takes the extent
    // as soon as the load has parsed it, before the surfaces are planned.
    QSize extent;
    const anigif::LoadResult loaded =
        m_gif->control().loadFile(utf8File, [&](const anigif::GifMetrics& m) -> std::int64_t {
            extent = QSize(m.extentWidth, m.extentHeight);
            m_gif->resize(extent);
            return 0;
        });
    if (!loaded) {
        // Why, for a file that is no readable GIF; the command then adds that
        // the GIF does not load, which is all it says of the others.
        if (loaded.failure != anigif::LoadFailure::OverBudget && loaded.failure != anigif::LoadFailure::OutOfMemory)
            reportLoadFailure(utf8File, loaded, reasons);
        return false;
    }
    setWindowTitle(QStringLiteral("anigif view – %1").arg(QFileInfo(QString::fromStdString(utf8File)).fileName()));
    sizeAround(extent);
    updateStatus();
    return true;
}

bool ViewWindow::openOrTellWhy(const std::string& utf8File, std::FILE* err)
{
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* reasons = open_memstream(&text, &size);
    const bool opened = open(utf8File, reasons != nullptr ? reasons : err);
    if (!opened)
        std::fprintf(reasons != nullptr ? reasons : err, "anigif: %s: the GIF does not load\n",
                     printable(utf8File).c_str());
    if (reasons != nullptr) {
        std::fclose(reasons);
        std::fwrite(text, 1, size, err);
    }
    const QString told = QString::fromUtf8(text, static_cast<qsizetype>(size)).trimmed();
    std::free(text);
    if (!opened) {
        m_notLoaded = told;
        setWindowTitle(QStringLiteral("anigif view – %1").arg(QFileInfo(QString::fromStdString(utf8File)).fileName()));
        sizeAround(kRemoteStage);
        updateStatus();
    }
    return opened;
}

void ViewWindow::sizeAround(QSize picture)
{
    // What the window holds besides the stage: the status and the keys.
    m_stage->setMinimumSize(0, 0);
    const int besideStage = sizeHint().height();
    m_stage->setMinimumSize(1, 1);

    const QScreen* screen = this->screen();
    const QSize free = (screen ? screen->availableGeometry().size() : QSize(1024, 768)) - kFrameAllowance;
    const QSize room(std::max(1, free.width()), std::max(1, free.height() - besideStage));
    QSize stage = picture.expandedTo({1, 1});
    m_fittedToScreen = stage.width() > room.width() || stage.height() > room.height();
    if (m_fittedToScreen)
        stage = stage.scaled(room, Qt::KeepAspectRatio).expandedTo({1, 1});

    int textWidth = 0;
    const QFontMetrics metrics(m_status->font());
    for (const char* line : kWidestStatus)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(QString::fromUtf8(line)));
    for (const QString& line : QString::fromUtf8(kKeyHelp).split(QLatin1Char('\n')))
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    textWidth += 2 * 6 + 4;
    const int width = std::min(std::max(stage.width(), textWidth), free.width());
    resize(std::max(1, width), std::min(stage.height() + besideStage, std::max(1, free.height())));
}

bool ViewWindow::openAddress(const std::string& url)
{
    // The read runs in the background; the control fits what it brings into the stage.
    m_remote = QStringLiteral("reading ") + QString::fromStdString(url);
    connect(
        m_gif, &anigif::AniGifWidget::remoteLoadComplete, this,
        [this](float w, float h, bool&) {
            // The event gives twips; the reader of the status thinks in pixels.
            const platform::TwipsPerPixel twips = platform::screenTwipsPerPixel(*m_gif);
            m_remote = QStringLiteral("RemoteLoadComplete %1 × %2 px (%3 × %4 twips)")
                           .arg(std::lround(w / twips.x))
                           .arg(std::lround(h / twips.y))
                           .arg(w)
                           .arg(h);
            // The load follows the event; a GIF that then fails to load says so.
            QTimer::singleShot(0, this, &ViewWindow::updateStatus);
        },
        Qt::DirectConnection);
    connect(m_gif, &anigif::AniGifWidget::remoteLoadFailure, this, [this](const QString& reason) {
        // A read that brought data failed the control's check of its signature.
        m_remote = QStringLiteral("RemoteLoadFailure: ") + (reason.isEmpty() ? QStringLiteral("not a GIF") : reason);
        updateStatus();
    });
    setWindowTitle(QStringLiteral("anigif view – %1").arg(QString::fromStdString(url)));
    sizeAround(kRemoteStage);
    m_gif->control().LoadAnimatedGIF_Remote(url);
    updateStatus();
    return true;
}

QString ViewWindow::statusText() const
{
    if (!m_notLoaded.isEmpty())
        return m_notLoaded;
    const anigif::ucAniGIF& c = m_gif->control();
    const bool loaded = c.FrameCount() > 0;
    // LoopsRemaining reads 2147483647 while Loops is 0.
    const QString loops = loaded && c.Loops() == 0 ? QStringLiteral("endless") : QString::number(c.LoopsRemaining());
    QString first = QStringLiteral("CurrentFrame %1 of %2 · Action %3 (%4) · LoopsRemaining %5")
                        .arg(c.CurrentFrame())
                        .arg(c.FrameCount())
                        .arg(c.Action())
                        .arg(QString::fromUtf8(actionName(c.Action())))
                        .arg(loops);
    QString second = QStringLiteral("Stretch %1 (%2) · Mirrored %3 (%4)")
                         .arg(c.Stretch())
                         .arg(QString::fromUtf8(stretchName(c.Stretch())))
                         .arg(c.Mirrored() & 3)
                         .arg(QString::fromUtf8(mirrorName(c.Mirrored())));
    if (loaded) {
        const anigif::GifMetrics& metrics = loadedGif(c).gif.metrics;
        const anigif::DrawScale scale =
            anigif::ComputeDrawScale(static_cast<anigif::StretchMode>(c.Stretch()), m_gif->width(), m_gif->height(),
                                     metrics.extentWidth, metrics.extentHeight);
        second += QStringLiteral(" · %1 × %2 px at %3 %")
                      .arg(metrics.extentWidth)
                      .arg(metrics.extentHeight)
                      .arg(percent(scale.factorX));
        if (std::lround(scale.factorX * 100.0) != std::lround(scale.factorY * 100.0))
            second += QStringLiteral(" × %1 %").arg(percent(scale.factorY));
        if (m_fittedToScreen)
            second += QStringLiteral(", opened smaller to fit the screen");
    }
    if (!m_remote.isEmpty()) {
        second += QStringLiteral(" · ") + m_remote;
        if (m_remote.startsWith(QLatin1String("RemoteLoadComplete")) && !loaded)
            second += QStringLiteral(", but the GIF does not load");
    }
    return first + QLatin1Char('\n') + second;
}

void ViewWindow::updateStatus()
{
    if (m_frameStatusDue)
        m_scheduler.cancel(*std::exchange(m_frameStatusDue, std::nullopt));
    m_statusShownAt = m_scheduler.now();
    m_status->setText(statusText());
}

void ViewWindow::updateStatusForFrame()
{
    if (m_frameStatusDue)
        return;
    const core::Milliseconds since = m_scheduler.now() - m_statusShownAt;
    if (since >= kFrameStatusInterval) {
        updateStatus();
        return;
    }
    m_frameStatusDue = m_scheduler.start(kFrameStatusInterval - since, core::TimerRepeat::Once, [this] {
        m_frameStatusDue.reset();
        updateStatus();
    });
}

void ViewWindow::fitToStage()
{
    m_gif->resize(m_stage->size());
}

bool ViewWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_stage && event->type() == QEvent::Resize) {
        fitToStage();
        updateStatus();
    }
    return QWidget::eventFilter(watched, event);
}

void ViewWindow::keyPressEvent(QKeyEvent* event)
{
    anigif::ucAniGIF& c = m_gif->control();
    const int key = event->key();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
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
        QWidget::keyPressEvent(event);
        return;
    }
    updateStatus();
}

} // namespace vexmoro
