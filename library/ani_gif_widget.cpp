/*
 * Wraps the ucAniGIF control for Qt widget code: a platform host widget holds the control, and
 * this outer widget turns the control's settings into Qt properties with change signals. Each
 * setter and playback slot runs its change through changeControl, which then calls
 * announceChanges. announceChanges compares every property with the Shown record of what was last
 * announced and emits a signal only for those that differ. The host's mouse and event signals are
 * relayed, and its property and state notices also go to announceChanges. The default constructor
 * owns its scheduler and message boxes in Owned; the other constructor uses the caller's.
 */
#include <anigif/ani_gif_widget.h>

#include "platform/event_loop/qt_scheduler.h"
#include "platform/widgets/ani_gif_widget.h"
#include "platform/widgets/message_boxes.h"

#include <QByteArray>
#include <QFile>
#include <QPointer>
#include <QResizeEvent>
#include <QUrl>

#include <array>
#include <tuple>

namespace anigif {
namespace {

// Colours cross the control's interface as 0x00BBGGRR.
std::int32_t toColorRef(const QColor& color)
{
    // The alpha channel is dropped, and blue goes to bits 16..23 and red to the low byte:
    // QColor(255, 128, 0) gives 0x000080FF.
    const QRgb rgb = color.rgb();
    return qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb);
}

QColor fromColorRef(std::int32_t value)
{
    // The inverse of toColorRef, ignoring the top byte: 0x000080FF gives red 0xFF, green 0x80,
    // blue 0.
    return QColor(value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
}

// The size layouts are offered while no GIF is loaded.
constexpr QSize kEmptySizeHint(32, 32);

} // namespace

// Filled only by the default constructor; with the caller's scheduler and message boxes m_owned
// stays null.
struct AniGifWidget::Owned {
    platform::QtScheduler scheduler;
    platform::QtMessageBoxes messages;
};

// What the NOTIFY signals last announced.
struct AniGifWidget::Shown {
    int frameCount = 0;
    int currentFrame = 0;
    int loopsRemaining = 0;
    PlayState action = Stopped;
    StretchMode stretch = Proportional;
    MirrorStyle mirrored = NotMirrored;
    int minFrameDelay = 0;
    int steppedDelay = 0;
    int loops = 0;
    int delayAnimation = 0;
    int offsetX = 0;
    int offsetY = 0;
    std::int32_t solidBkgColor = 0;
    bool solidBkgColorUsed = false;
};

// Reading m_owned->scheduler in m_host's initializer requires m_owned to be declared before
// m_host, since members are initialised in declaration order.
AniGifWidget::AniGifWidget(QWidget* parent)
    : QWidget(parent)
    , m_owned(std::make_unique<Owned>())
    , m_host(new platform::AniGifWidget(m_owned->scheduler, m_owned->messages, this))
{
    connectHost();
}

AniGifWidget::AniGifWidget(core::Scheduler& scheduler, platform::MessageBoxes& messages, QWidget* parent)
    : QWidget(parent)
    , m_host(new platform::AniGifWidget(scheduler, messages, this))
{
    connectHost();
}

// Without this delete, the host as a Qt child would be deleted by QWidget's destructor, which runs
// only after the members, m_owned included, are gone.
AniGifWidget::~AniGifWidget()
{
    // The host's timers live on the scheduler owned here: it goes first.
    delete m_host;
}

void AniGifWidget::connectHost()
{
    // Seeded from the control's current values so the first announceChanges emits only real
    // changes; frameCount, currentFrame and action keep their defaults 0, 0 and Stopped.
    m_shown = std::make_unique<Shown>();
    Shown& s = *m_shown;
    s.loopsRemaining = loopsRemaining();
    s.stretch = stretch();
    s.mirrored = mirrored();
    s.minFrameDelay = minFrameDelay();
    s.steppedDelay = steppedDelay();
    s.loops = loops();
    s.delayAnimation = delayAnimation();
    s.offsetX = offsetX();
    s.offsetY = offsetY();
    // The raw value is kept, so a system colour reference is compared as that reference and not as
    // the colour it resolves to.
    s.solidBkgColor = control().SolidBkgColor();
    s.solidBkgColorUsed = solidBkgColorUsed();

    // The control's drawing area starts at the top left corner and takes at
    // most this widget's rectangle; the control fits it from there.
    m_host->move(0, 0);
    // Runs during construction, so size() is the widget's initial size; later sizes come through
    // resizeEvent.
    m_host->resize(size());

    using Host = platform::AniGifWidget;
    connect(m_host, &Host::Click, this, &AniGifWidget::clicked);
    connect(m_host, &Host::MouseDown, this, &AniGifWidget::mouseDown);
    connect(m_host, &Host::MouseUp, this, &AniGifWidget::mouseUp);
    connect(m_host, &Host::MouseMove, this, &AniGifWidget::mouseMove);
    // The events carry the control's news: its properties may read anew.
    connect(m_host, &Host::LoopsEnded, this, [this] { changeControl([this] { emit loopsEnded(); }); });
    // Capturing by reference is sound because changeControl calls the lambda before this handler
    // returns.
    connect(m_host, &Host::FrameChanged, this, [this](qint32 frameIndex, bool viaTimer) {
        changeControl([&] { emit frameChanged(frameIndex, viaTimer); });
    });
    connect(
        m_host, &Host::RemoteLoadComplete, this,
        [this](float gifWidth, float gifHeight, bool& cancel) {
            // A remoteLoadComplete handler may delete the widget, so alive is checked before
            // anything else touches it.
            const QPointer<AniGifWidget> alive(this);
            emit remoteLoadComplete(gifWidth, gifHeight, cancel);
            // The control loads what the read brought once the event returns.
            if (alive && !cancel)
                QMetaObject::invokeMethod(this, &AniGifWidget::announceChanges, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    // Relayed without announceChanges: a failed read leaves the shown GIF as it was.
    connect(m_host, &Host::RemoteLoadFailure, this, &AniGifWidget::remoteLoadFailure);
    connect(m_host, &Host::propertyNotice, this, &AniGifWidget::announceChanges);
    connect(m_host, &Host::controlStateChanged, this, &AniGifWidget::announceChanges);
}

ucAniGIF& AniGifWidget::control() noexcept
{
    return m_host->control();
}

const ucAniGIF& AniGifWidget::control() const noexcept
{
    return m_host->control();
}

// Also a slot for the host's notices and the queued call after a remote load, so it may run when
// nothing changed; it then emits nothing.
void AniGifWidget::announceChanges()
{
    const QPointer<AniGifWidget> alive(this);
    // Each value is taken as announced before its signal, so a handler that
    // changes another property announces that one itself, once; a handler
    // may also delete the widget, after which nothing of it is read.
    const auto announce = [&]<class T>(T Shown::*field, T (AniGifWidget::*read)() const,
                                       void (AniGifWidget::*signal)(T)) {
        if (!alive)
            return;
        const T now = (this->*read)();
        if (m_shown.get()->*field == now)
            return;
        m_shown.get()->*field = now;
        emit(this->*signal)(now);
    };
    // Taken before the first announce, because that call overwrites m_shown->frameCount.
    const bool newExtent = m_shown->frameCount != frameCount();
    announce(&Shown::frameCount, &AniGifWidget::frameCount, &AniGifWidget::frameCountChanged);
    announce(&Shown::currentFrame, &AniGifWidget::currentFrame, &AniGifWidget::currentFrameChanged);
    announce(&Shown::loopsRemaining, &AniGifWidget::loopsRemaining, &AniGifWidget::loopsRemainingChanged);
    announce(&Shown::action, &AniGifWidget::action, &AniGifWidget::actionChanged);
    announce(&Shown::stretch, &AniGifWidget::stretch, &AniGifWidget::stretchChanged);
    announce(&Shown::mirrored, &AniGifWidget::mirrored, &AniGifWidget::mirroredChanged);
    announce(&Shown::minFrameDelay, &AniGifWidget::minFrameDelay, &AniGifWidget::minFrameDelayChanged);
    announce(&Shown::steppedDelay, &AniGifWidget::steppedDelay, &AniGifWidget::steppedDelayChanged);
    announce(&Shown::loops, &AniGifWidget::loops, &AniGifWidget::loopsChanged);
    announce(&Shown::delayAnimation, &AniGifWidget::delayAnimation, &AniGifWidget::delayAnimationChanged);
    announce(&Shown::offsetX, &AniGifWidget::offsetX, &AniGifWidget::offsetXChanged);
    announce(&Shown::offsetY, &AniGifWidget::offsetY, &AniGifWidget::offsetYChanged);
    // Done by hand because the signal carries a QColor while Shown holds the raw 0x00BBGGRR or
    // system reference value.
    if (alive && m_shown->solidBkgColor != control().SolidBkgColor()) {
        m_shown->solidBkgColor = control().SolidBkgColor();
        emit solidBkgColorChanged(solidBkgColor());
    }
    announce(&Shown::solidBkgColorUsed, &AniGifWidget::solidBkgColorUsed, &AniGifWidget::solidBkgColorUsedChanged);
    // A new GIF brings a new extent for the layouts.
    if (alive && newExtent)
        updateGeometry();
}

void AniGifWidget::setGifFile(const QString& path)
{
    // An empty path is stored and announced but loads nothing, so the GIF already shown stays.
    if (path == m_gifFile)
        return;
    m_gifFile = path;
    const QPointer<AniGifWidget> alive(this);
    if (!path.isEmpty())
        loadFile(path);
    // The signal follows the load whether or not it succeeded.
    if (alive)
        emit gifFileChanged(path);
}

template <class Change>
void AniGifWidget::changeControl(Change change)
{
    const QPointer<AniGifWidget> alive(this);
    change();
    if (alive)
        announceChanges();
}

int AniGifWidget::frameCount() const
{
    // CurrentFrame 0 marks an empty control, so every count reads 0 then.
    return control().CurrentFrame() == 0 ? 0 : control().FrameCount();
}

int AniGifWidget::currentFrame() const
{
    return control().CurrentFrame();
}

int AniGifWidget::loopsRemaining() const
{
    // Without a GIF this reads 0 rather than the control's own count, which is 2147483647 while
    // Loops is 0.
    return control().CurrentFrame() == 0 ? 0 : control().LoopsRemaining();
}

AniGifWidget::PlayState AniGifWidget::action() const
{
    return static_cast<PlayState>(control().Action());
}

void AniGifWidget::setAction(PlayState state)
{
    // A value outside the three states runs no command.
    switch (state) {
    case Stopped:
        stop();
        break;
    case Playing:
        play();
        break;
    case Paused:
        pause();
        break;
    }
}

AniGifWidget::StretchMode AniGifWidget::stretch() const
{
    return static_cast<StretchMode>(control().Stretch());
}

void AniGifWidget::setStretch(StretchMode mode)
{
    changeControl([&] { control().setStretch(static_cast<std::int32_t>(mode)); });
}

AniGifWidget::MirrorStyle AniGifWidget::mirrored() const
{
    // Without the mark the control keeps while frames are still being decoded.
    return static_cast<MirrorStyle>(control().Mirrored() & 3);
}

void AniGifWidget::setMirrored(MirrorStyle style)
{
    changeControl([&] { control().setMirrored(static_cast<std::int32_t>(style)); });
}

int AniGifWidget::minFrameDelay() const
{
    return control().MinFrameDelay();
}

void AniGifWidget::setMinFrameDelay(int ms)
{
    changeControl([&] { control().setMinFrameDelay(ms); });
}

int AniGifWidget::steppedDelay() const
{
    return control().SteppedDelay();
}

void AniGifWidget::setSteppedDelay(int ms)
{
    changeControl([&] { control().setSteppedDelay(ms); });
}

int AniGifWidget::loops() const
{
    return control().Loops();
}

void AniGifWidget::setLoops(int count)
{
    changeControl([&] { control().setLoops(count); });
}

int AniGifWidget::delayAnimation() const
{
    return control().DelayAnimation();
}

void AniGifWidget::setDelayAnimation(int mode)
{
    changeControl([&] { control().setDelayAnimation(mode); });
}

int AniGifWidget::offsetX() const
{
    return control().OffsetX();
}

void AniGifWidget::setOffsetX(int pixels)
{
    changeControl([&] { control().setOffsetX(pixels); });
}

int AniGifWidget::offsetY() const
{
    return control().OffsetY();
}

void AniGifWidget::setOffsetY(int pixels)
{
    changeControl([&] { control().setOffsetY(pixels); });
}

QColor AniGifWidget::solidBkgColor() const
{
    const std::int32_t value = control().SolidBkgColor();
    // The top bit names a system colour by its low byte.
    return fromColorRef(value < 0 ? m_host->systemColor(value & 0xFF) : value);
}

void AniGifWidget::setSolidBkgColor(const QColor& color)
{
    // toColorRef never sets the top bit, so a colour set here is always plain and never a system
    // colour reference.
    changeControl([&] { control().setSolidBkgColor(toColorRef(color)); });
}

bool AniGifWidget::solidBkgColorUsed() const
{
    return control().SolidBkgColorUsed();
}

void AniGifWidget::setSolidBkgColorUsed(bool used)
{
    changeControl([&] { control().setSolidBkgColorUsed(used); });
}

QSize AniGifWidget::sizeHint() const
{
    if (control().CurrentFrame() == 0)
        return kEmptySizeHint;
    // The loaded GIF's extent in pixels, which is also the size the control takes in natural-size
    // mode.
    const GifMetrics& metrics = control().loadedGif().gif.metrics;
    return {metrics.extentWidth, metrics.extentHeight};
}

QSize AniGifWidget::minimumSizeHint() const
{
    // Lets layouts shrink the widget well below the GIF; the control fits its drawing into
    // whatever room it gets.
    return {1, 1};
}

bool AniGifWidget::loadFile(const QString& path)
{
    // Qt's resources are no files the control can open: their bytes load
    // instead. A missing one goes on as a missing file does.
    if (QFile resource(path); path.startsWith(QLatin1Char(':')) && resource.open(QIODevice::ReadOnly))
        return loadData(resource.readAll());
    bool loaded = false;
    changeControl([&] { loaded = control().LoadAnimatedGIF_File(path.toStdString()); });
    return loaded;
}

bool AniGifWidget::loadData(const QByteArray& bytes)
{
    // One dimension holding the byte count; the view points into bytes' buffer, which lives until
    // the call returns.
    const std::array<std::size_t, 1> counts{static_cast<std::size_t>(bytes.size())};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    bool loaded = false;
    changeControl([&] { loaded = control().LoadAnimatedGIF_Array({counts, {data, counts[0]}}); });
    return loaded;
}

void AniGifWidget::loadUrl(const QUrl& url)
{
    // Not wrapped in changeControl: the read's outcome arrives later as an event, and the
    // remoteLoadComplete handler queues announceChanges.
    control().LoadAnimatedGIF_Remote(url.toString(QUrl::FullyEncoded).toStdString());
}

void AniGifWidget::play()
{
    changeControl([&] { control().setAction(ActionCommand::Play); });
}

void AniGifWidget::pause()
{
    changeControl([&] { control().setAction(ActionCommand::Pause); });
}

void AniGifWidget::stop()
{
    changeControl([&] { control().setAction(ActionCommand::Stop); });
}

void AniGifWidget::step()
{
    changeControl([&] { control().setAction(ActionCommand::Step); });
}

void AniGifWidget::restart()
{
    changeControl([&] { control().setAction(ActionCommand::Restart); });
}

void AniGifWidget::resizeEvent(QResizeEvent* event)
{
    // The control takes the new room and fits its drawing area into it.
    m_host->resize(event->size());
}

} // namespace anigif
