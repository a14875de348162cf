// The widget's Qt face: properties, their NOTIFY signals, slots and events.

#include "library/ani_gif_widget_p.h"

#include <QByteArray>
#include <QFile>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QResizeEvent>
#include <QUrl>

#include <array>

namespace anigif {
namespace {

QColor fromColorRef(std::int32_t value)
{
    return QColor(value & 0xFF, value >> 8 & 0xFF, value >> 16 & 0xFF);
}

constexpr QSize kEmptySizeHint(32, 32);

} // namespace

AniGifWidget::AniGifWidget(QWidget* parent)
    : AniGifWidget(std::make_unique<AniGifWidgetPrivate>(), parent)
{
}

AniGifWidget::AniGifWidget(std::unique_ptr<AniGifWidgetPrivate> dd, QWidget* parent)
    : QWidget(parent)
    , d(std::move(dd))
{
    d->attach(*this);
}

AniGifWidget::~AniGifWidget()
{
    // The control goes while the widget it draws into is whole.
    d->m_control.reset();
}

ucAniGIF& AniGifWidget::control() noexcept
{
    return *d->m_control;
}

const ucAniGIF& AniGifWidget::control() const noexcept
{
    return *d->m_control;
}

void AniGifWidgetPrivate::announceChanges()
{
    const QPointer<AniGifWidget> alive(q);
    // Each value is taken as announced before its signal, so a handler that
    // changes another property announces that one itself, once; a handler
    // may also delete the widget, after which nothing of it is read.
    const auto announce = [&]<class T>(T Announced::*field, T (AniGifWidget::*read)() const,
                                       void (AniGifWidget::*signal)(T)) {
        if (!alive)
            return;
        const T now = (q->*read)();
        if (m_announced.*field == now)
            return;
        m_announced.*field = now;
        emit(q->*signal)(now);
    };
    const bool newExtent = m_announced.frameCount != q->frameCount();
    announce(&Announced::frameCount, &AniGifWidget::frameCount, &AniGifWidget::frameCountChanged);
    announce(&Announced::currentFrame, &AniGifWidget::currentFrame, &AniGifWidget::currentFrameChanged);
    announce(&Announced::loopsRemaining, &AniGifWidget::loopsRemaining, &AniGifWidget::loopsRemainingChanged);
    announce(&Announced::action, &AniGifWidget::action, &AniGifWidget::actionChanged);
    announce(&Announced::stretch, &AniGifWidget::stretch, &AniGifWidget::stretchChanged);
    announce(&Announced::mirrored, &AniGifWidget::mirrored, &AniGifWidget::mirroredChanged);
    announce(&Announced::minFrameDelay, &AniGifWidget::minFrameDelay, &AniGifWidget::minFrameDelayChanged);
    announce(&Announced::steppedDelay, &AniGifWidget::steppedDelay, &AniGifWidget::steppedDelayChanged);
    announce(&Announced::loops, &AniGifWidget::loops, &AniGifWidget::loopsChanged);
    announce(&Announced::delayAnimation, &AniGifWidget::delayAnimation, &AniGifWidget::delayAnimationChanged);
    announce(&Announced::offsetX, &AniGifWidget::offsetX, &AniGifWidget::offsetXChanged);
    announce(&Announced::offsetY, &AniGifWidget::offsetY, &AniGifWidget::offsetYChanged);
    if (alive && m_announced.solidBkgColor != m_control->SolidBkgColor()) {
        m_announced.solidBkgColor = m_control->SolidBkgColor();
        emit q->solidBkgColorChanged(q->solidBkgColor());
    }
    announce(&Announced::solidBkgColorUsed, &AniGifWidget::solidBkgColorUsed, &AniGifWidget::solidBkgColorUsedChanged);
    // A new GIF brings a new extent for the layouts.
    if (alive && newExtent)
        q->updateGeometry();
}

QString AniGifWidget::gifFile() const
{
    return d->m_gifFile;
}

void AniGifWidget::setGifFile(const QString& path)
{
    if (path == d->m_gifFile)
        return;
    d->m_gifFile = path;
    const QPointer<AniGifWidget> alive(this);
    if (!path.isEmpty())
        loadFile(path);
    if (alive)
        emit gifFileChanged(path);
}

int AniGifWidget::frameCount() const
{
    return control().CurrentFrame() == 0 ? 0 : control().FrameCount();
}

int AniGifWidget::currentFrame() const
{
    return control().CurrentFrame();
}

int AniGifWidget::loopsRemaining() const
{
    return control().CurrentFrame() == 0 ? 0 : control().LoopsRemaining();
}

AniGifWidget::PlayState AniGifWidget::action() const
{
    return static_cast<PlayState>(control().Action());
}

void AniGifWidget::setAction(PlayState state)
{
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
    d->changeControl([&] { control().setStretch(static_cast<std::int32_t>(mode)); });
}

AniGifWidget::MirrorStyle AniGifWidget::mirrored() const
{
    // Without the mark the control keeps while frames are still being decoded.
    return static_cast<MirrorStyle>(control().Mirrored() & 3);
}

void AniGifWidget::setMirrored(MirrorStyle style)
{
    d->changeControl([&] { control().setMirrored(static_cast<std::int32_t>(style)); });
}

int AniGifWidget::minFrameDelay() const
{
    return control().MinFrameDelay();
}

void AniGifWidget::setMinFrameDelay(int ms)
{
    d->changeControl([&] { control().setMinFrameDelay(ms); });
}

int AniGifWidget::steppedDelay() const
{
    return control().SteppedDelay();
}

void AniGifWidget::setSteppedDelay(int ms)
{
    d->changeControl([&] { control().setSteppedDelay(ms); });
}

int AniGifWidget::loops() const
{
    return control().Loops();
}

void AniGifWidget::setLoops(int count)
{
    d->changeControl([&] { control().setLoops(count); });
}

int AniGifWidget::delayAnimation() const
{
    return control().DelayAnimation();
}

void AniGifWidget::setDelayAnimation(int mode)
{
    d->changeControl([&] { control().setDelayAnimation(mode); });
}

int AniGifWidget::offsetX() const
{
    return control().OffsetX();
}

void AniGifWidget::setOffsetX(int pixels)
{
    d->changeControl([&] { control().setOffsetX(pixels); });
}

int AniGifWidget::offsetY() const
{
    return control().OffsetY();
}

void AniGifWidget::setOffsetY(int pixels)
{
    d->changeControl([&] { control().setOffsetY(pixels); });
}

QColor AniGifWidget::solidBkgColor() const
{
    const std::int32_t value = control().SolidBkgColor();
    // The top bit names a system colour by its low byte.
    return fromColorRef(value < 0 ? d->systemColor(value & 0xFF) : value);
}

void AniGifWidget::setSolidBkgColor(const QColor& color)
{
    d->changeControl([&] { control().setSolidBkgColor(colorRef(color)); });
}

bool AniGifWidget::solidBkgColorUsed() const
{
    return control().SolidBkgColorUsed();
}

void AniGifWidget::setSolidBkgColorUsed(bool used)
{
    d->changeControl([&] { control().setSolidBkgColorUsed(used); });
}

QSize AniGifWidget::sizeHint() const
{
    if (control().CurrentFrame() == 0)
        return kEmptySizeHint;
    const GifMetrics& metrics = loadedGif(control()).gif.metrics;
    return {metrics.extentWidth, metrics.extentHeight};
}

QSize AniGifWidget::minimumSizeHint() const
{
    return {1, 1};
}

bool AniGifWidget::loadFile(const QString& path)
{
    // Qt's resources are no files the control can open: their bytes load
    // instead. A missing one goes on as a missing file does.
    if (QFile resource(path); path.startsWith(QLatin1Char(':')) && resource.open(QIODevice::ReadOnly))
        return loadData(resource.readAll());
    bool loaded = false;
    d->changeControl([&] { loaded = control().LoadAnimatedGIF_File(path.toStdString()); });
    return loaded;
}

bool AniGifWidget::loadData(const QByteArray& bytes)
{
    const std::array<std::size_t, 1> counts{static_cast<std::size_t>(bytes.size())};
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    bool loaded = false;
    d->changeControl([&] { loaded = control().LoadAnimatedGIF_Array({counts, {data, counts[0]}}); });
    return loaded;
}

void AniGifWidget::loadUrl(const QUrl& url)
{
    control().LoadAnimatedGIF_Remote(url.toString(QUrl::FullyEncoded).toStdString());
}

void AniGifWidget::play()
{
    d->changeControl([&] { control().setAction(ActionCommand::Play); });
}

void AniGifWidget::pause()
{
    d->changeControl([&] { control().setAction(ActionCommand::Pause); });
}

void AniGifWidget::stop()
{
    d->changeControl([&] { control().setAction(ActionCommand::Stop); });
}

void AniGifWidget::step()
{
    d->changeControl([&] { control().setAction(ActionCommand::Step); });
}

void AniGifWidget::restart()
{
    d->changeControl([&] { control().setAction(ActionCommand::Restart); });
}

void AniGifWidget::paintEvent(QPaintEvent* event)
{
    d->paint(event->rect());
}

void AniGifWidget::resizeEvent(QResizeEvent*)
{
    // The control takes the new room and fits its drawing area into it.
    d->resizeClient({width(), height()});
    d->m_control->Resize();
}

void AniGifWidget::showEvent(QShowEvent*)
{
    d->showOrHide(&ucAniGIF::Show);
}

void AniGifWidget::hideEvent(QHideEvent*)
{
    d->showOrHide(&ucAniGIF::Hide);
}

void AniGifWidget::mousePressEvent(QMouseEvent* event)
{
    if (!d->press(*event))
        event->ignore();
}

void AniGifWidget::mouseReleaseEvent(QMouseEvent* event)
{
    if (!d->release(*event))
        event->ignore();
}

void AniGifWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!d->move(*event))
        event->ignore();
}

} // namespace anigif
