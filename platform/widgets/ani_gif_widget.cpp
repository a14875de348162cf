#include "platform/widgets/ani_gif_widget.h"

#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/raster_ops.h"
#include "platform/widgets/message_boxes.h"
#include "platform/network/remote_reader.h"
#include "platform/widgets/screen_twips.h"
#include "platform/widgets/show_surface.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QtMath>

#include <array>
#include <utility>

namespace platform {

using core::Milliseconds;
using core::Scheduler;
using core::TimerId;
using core::TimerRepeat;
namespace {

using anigif::HostUnits;

// The control's events, re-emitted by the widget.
class EventSignals final : public anigif::ControlEvents {
public:
    explicit EventSignals(AniGifWidget& widget)
        : m_widget(widget)
    {
    }
    void Click() override { emit m_widget.Click(); }
    void MouseDown(std::int16_t button, std::int16_t shift, float x, float y) override
    {
        emit m_widget.MouseDown(button, shift, x, y);
    }
    void MouseUp(std::int16_t button, std::int16_t shift, float x, float y) override
    {
        emit m_widget.MouseUp(button, shift, x, y);
    }
    void MouseMove(std::int16_t button, std::int16_t shift, float x, float y) override
    {
        emit m_widget.MouseMove(button, shift, x, y);
    }
    void LoopsEnded() override { emit m_widget.LoopsEnded(); }
    void FrameChanged(std::int32_t frameIndex, bool viaTimer) override
    {
        emit m_widget.FrameChanged(frameIndex, viaTimer);
    }
    void RemoteLoadComplete(float gifWidth, float gifHeight, bool& cancel) override
    {
        emit m_widget.RemoteLoadComplete(gifWidth, gifHeight, cancel);
    }
    void RemoteLoadFailure() override { emit m_widget.RemoteLoadFailure(); }

private:
    AniGifWidget& m_widget;
};

// Button and Shift as the control's events carry them: left 1, right 2,
// middle 4; Shift 1, Ctrl 2, Alt 4.
std::int16_t buttonCodes(Qt::MouseButtons buttons)
{
    return static_cast<std::int16_t>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
                                     | (buttons & Qt::MiddleButton ? 4 : 0));
}

std::int16_t shiftCodes(Qt::KeyboardModifiers modifiers)
{
    return static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0)
                                     | (modifiers & Qt::ControlModifier ? 2 : 0)
                                     | (modifiers & Qt::AltModifier ? 4 : 0));
}

constexpr std::int16_t kDefaultPointer = 0;
constexpr std::int16_t kCustomPointer = 99;

// Pointer codes 0 to 15 as Qt's shapes (0, the default, is never set).
constexpr std::array<Qt::CursorShape, 16> kPointerShapes{
    Qt::ArrowCursor,     // default
    Qt::ArrowCursor,     // arrow
    Qt::CrossCursor,     // cross
    Qt::IBeamCursor,     // I-beam
    Qt::ArrowCursor,     // icon
    Qt::SizeAllCursor,   // size
    Qt::SizeBDiagCursor, // size north-east to south-west
    Qt::SizeVerCursor,   // size north to south
    Qt::SizeFDiagCursor, // size north-west to south-east
    Qt::SizeHorCursor,   // size west to east
    Qt::UpArrowCursor,   // up arrow
    Qt::WaitCursor,      // hourglass
    Qt::ForbiddenCursor, // no drop
    Qt::BusyCursor,      // arrow and hourglass
    Qt::WhatsThisCursor, // arrow and question mark
    Qt::SizeAllCursor,   // size all
};

// The system colours by index, taken from the widget's palette; an index
// without a colour gives black.
struct PaletteColour {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};
constexpr QPalette::ColorGroup kActive = QPalette::Active;
constexpr std::array<PaletteColour, 31> kSystemColours{{
    {kActive, QPalette::Button},                // scroll bar
    {kActive, QPalette::Window},                // desktop
    {kActive, QPalette::Highlight},             // active caption
    {QPalette::Inactive, QPalette::Highlight},  // inactive caption
    {kActive, QPalette::Window},                // menu
    {kActive, QPalette::Base},                  // window
    {kActive, QPalette::Dark},                  // window frame
    {kActive, QPalette::WindowText},            // menu text
    {kActive, QPalette::Text},                  // window text
    {kActive, QPalette::HighlightedText},       // caption text
    {kActive, QPalette::Button},                // active border
    {kActive, QPalette::Button},                // inactive border
    {kActive, QPalette::Mid},                   // application workspace
    {kActive, QPalette::Highlight},             // highlight
    {kActive, QPalette::HighlightedText},       // highlighted text
    {kActive, QPalette::Button},                // button face
    {kActive, QPalette::Mid},                   // button shadow
    {QPalette::Disabled, QPalette::Text},       // grey text
    {kActive, QPalette::ButtonText},            // button text
    {QPalette::Disabled, QPalette::WindowText}, // inactive caption text
    {kActive, QPalette::Light},                 // button highlight
    {kActive, QPalette::Shadow},                // 3D dark shadow
    {kActive, QPalette::Midlight},              // 3D light
    {kActive, QPalette::ToolTipText},           // tooltip text
    {kActive, QPalette::ToolTipBase},           // tooltip background
    {kActive, QPalette::NoRole},                // unused
    {kActive, QPalette::Link},                  // hot-tracked item
    {kActive, QPalette::Highlight},             // active caption gradient
    {QPalette::Inactive, QPalette::Highlight},  // inactive caption gradient
    {kActive, QPalette::Highlight},             // menu highlight
    {kActive, QPalette::Window},                // menu bar
}};

} // namespace

AniGifWidget::AniGifWidget(Scheduler& scheduler, MessageBoxes& messages, QWidget* parent, anigif::HostMode mode)
    : QWidget(parent)
    , m_scheduler(scheduler)
    , m_messages(messages)
    , m_mode(mode)
    , m_signals(std::make_unique<EventSignals>(*this))
    , m_control(std::make_unique<anigif::ucAniGIF>(*this))
{
    // Every paint covers the whole area, and the control takes the mouse
    // everywhere in it (its HitTest), moves without a button included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    m_control->setEventListener(m_signals.get());
}

AniGifWidget::~AniGifWidget()
{
    // The control's Terminate kills its timer through this host, so it goes
    // while the host is whole; whatever it left armed goes after it.
    m_control.reset();
    for (const auto& [key, id] : m_timers)
        m_scheduler.cancel(id);
    m_reads.clear(); // a destroyed reader reports nothing
}

bool AniGifWidget::asyncRead(std::string_view target, std::string_view name)
{
    auto it = m_reads.find(name);
    if (it == m_reads.end())
        it = m_reads.emplace(std::string(name), std::make_unique<RemoteReader>()).first;
    const std::string readName(name);
    return readForControl(
        *it->second, QString::fromUtf8(target.data(), static_cast<qsizetype>(target.size())), readName,
        [this](const anigif::AsyncProperty& notice) { m_control->AsyncReadComplete(notice); },
        [this, readName](const anigif::AsyncProperty& notice, const QString& reason) {
            const QPointer<AniGifWidget> alive(this);
            emit asyncReadFailed(QString::fromStdString(readName), reason);
            if (alive)
                m_control->AsyncReadProgress(notice);
        });
}

void AniGifWidget::cancelAsyncRead(std::string_view name)
{
    if (const auto it = m_reads.find(name); it != m_reads.end())
        it->second->cancel();
}

void AniGifWidget::propertyChanged(std::string_view name)
{
    emit propertyNotice(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
}

std::int32_t AniGifWidget::systemColor(std::int32_t index) const
{
    if (index < 0 || index >= static_cast<std::int32_t>(kSystemColours.size()))
        return 0;
    const PaletteColour c = kSystemColours[static_cast<std::size_t>(index)];
    if (c.role == QPalette::NoRole)
        return 0;
    const QColor colour = palette().color(c.group, c.role);
    return colour.blue() << 16 | colour.green() << 8 | colour.red();
}

double AniGifWidget::scaleX(double pixels, HostUnits) const
{
    return pixels * screenTwipsPerPixel(*this).x;
}

double AniGifWidget::scaleY(double pixels, HostUnits) const
{
    return pixels * screenTwipsPerPixel(*this).y;
}

bool AniGifWidget::setMousePointer(std::int16_t pointer)
{
    if ((pointer < 0 || pointer >= static_cast<std::int16_t>(kPointerShapes.size())) && pointer != kCustomPointer)
        return false;
    m_pointer = pointer;
    applyCursor();
    return true;
}

bool AniGifWidget::setMouseIcon(const std::optional<anigif::Picture>& icon)
{
    std::optional<QCursor> cursor;
    if (icon) {
        QPixmap picture;
        if (!picture.loadFromData(icon->encoded.data(), static_cast<uint>(icon->encoded.size())))
            return false;
        cursor.emplace(picture);
    }
    m_icon = icon;
    m_iconCursor = std::move(cursor);
    applyCursor();
    return true;
}

void AniGifWidget::applyCursor()
{
    if (m_pointer == kCustomPointer && m_iconCursor)
        setCursor(*m_iconCursor);
    else if (m_pointer == kDefaultPointer || m_pointer == kCustomPointer)
        unsetCursor();
    else
        setCursor(kPointerShapes[static_cast<std::size_t>(m_pointer)]);
}

std::optional<anigif::WindowHandle> AniGifWidget::containerWindow() const
{
    return reinterpret_cast<anigif::WindowHandle>(window());
}

bool AniGifWidget::setTimer(anigif::WindowHandle window, anigif::TimerKey key, std::uint32_t intervalMs,
                            anigif::TimerProc proc)
{
    if (proc == nullptr)
        return false;
    killTimer(window, key);
    const std::uint32_t wait = anigif::timerWait(intervalMs, m_callTime, clockMs());
    const TimerId id = m_scheduler.start(Milliseconds{wait}, TimerRepeat::Once, [this, window, key, proc] {
        // One-shot: forgotten before its call, so the call may arm it again.
        m_timers.erase({window, key});
        const QPointer<AniGifWidget> alive(this);
        const std::uint32_t time = clockMs();
        const std::optional<std::uint32_t> outer = std::exchange(m_callTime, time);
        proc(window, anigif::kTimerMessage, key, time);
        if (alive) {
            m_callTime = outer;
            emit controlStateChanged();
        }
    });
    m_timers.emplace(std::pair{window, key}, id);
    return true;
}

std::uint32_t AniGifWidget::clockMs() const
{
    return static_cast<std::uint32_t>(m_scheduler.now().count());
}

void AniGifWidget::killTimer(anigif::WindowHandle window, anigif::TimerKey key)
{
    const auto it = m_timers.find({window, key});
    if (it == m_timers.end())
        return;
    m_scheduler.cancel(it->second);
    m_timers.erase(it);
}

void AniGifWidget::showCriticalMessage(std::string_view title, std::string_view text)
{
    m_messages.showCritical(this, QString::fromUtf8(title.data(), static_cast<qsizetype>(title.size())),
                            QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

bool AniGifWidget::fitSurface()
{
    if (m_surface && m_surface->width() == width() && m_surface->height() == height())
        return true;
    m_surface = anigif::Surface::create(24, width(), height());
    m_shown = QImage();
    if (!m_surface)
        return false;
    // Read-only over the surface's memory, for painters that need an image.
    const std::span<const std::uint8_t> pixels = std::as_const(*m_surface).pixels();
    m_shown = QImage(pixels.data(), width(), height(), static_cast<qsizetype>(m_surface->stride()),
                     QImage::Format_BGR888);
    return true;
}

void AniGifWidget::paintEvent(QPaintEvent* event)
{
    if (!fitSurface())
        return;
    // Only what Qt asks for is drawn and shown; the window keeps the rest as
    // last painted (a surface made anew since then is not shown outside it).
    const QRect area = event->rect() & rect();
    if (area.isEmpty())
        return;
    const QColor background = palette().color(backgroundRole());
    anigif::FillRect(*m_surface, area.left(), area.top(), area.right() + 1, area.bottom() + 1,
                     background.rgb() & anigif::kWhite);
    if (area == rect())
        m_control->Paint(*m_surface);
    else
        m_control->Paint(*m_surface, anigif::Rect{area.x(), area.y(), area.width(), area.height()});
    QPainter painter(this);
    showSurface(painter, *m_surface, m_shown);
}

void AniGifWidget::resizeEvent(QResizeEvent*)
{
    m_control->Resize();
}

void AniGifWidget::showEvent(QShowEvent*)
{
    const QPointer<AniGifWidget> alive(this);
    m_control->Show();
    if (alive)
        emit controlStateChanged();
}

void AniGifWidget::hideEvent(QHideEvent*)
{
    const QPointer<AniGifWidget> alive(this);
    m_control->Hide();
    if (alive)
        emit controlStateChanged();
}

void AniGifWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    const QPointF at = event->position();
    m_control->MouseDown(buttonCodes(event->button()), shiftCodes(event->modifiers()), static_cast<float>(at.x()),
                         static_cast<float>(at.y()));
}

void AniGifWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    // A click is a left press and its release, both inside.
    const bool click = event->button() == Qt::LeftButton && std::exchange(m_leftPressed, false)
                       && rect().contains(QPoint(qFloor(at.x()), qFloor(at.y())));
    const QPointer<AniGifWidget> alive(this);
    m_control->MouseUp(buttonCodes(event->button()), shiftCodes(event->modifiers()), static_cast<float>(at.x()),
                       static_cast<float>(at.y()));
    // A MouseUp handler may have closed the window.
    if (click && alive)
        m_control->Click();
}

void AniGifWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    m_control->MouseMove(buttonCodes(event->buttons()), shiftCodes(event->modifiers()), static_cast<float>(at.x()),
                         static_cast<float>(at.y()));
}

} // namespace platform
