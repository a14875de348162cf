// The widget as the control's host: drawing, timers, pointer, mouse, reads
// and message boxes, and the control's events as the widget's signals.

#include "library/ani_gif_widget_p.h"

#include "anigif/render/raster_ops.h"
#include "platform/event_loop/qt_scheduler.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/screen_twips.h"
#include "platform/widgets/show_surface.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QtMath>

#include <array>
#include <utility>

namespace anigif {
namespace {

// Button and Shift as the control's events carry them: left 1, right 2,
// middle 4; Shift 1, Ctrl 2, Alt 4.
std::int16_t buttonCodes(Qt::MouseButtons buttons)
{
    return static_cast<std::int16_t>((buttons & Qt::LeftButton ? 1 : 0) | (buttons & Qt::RightButton ? 2 : 0)
                                     | (buttons & Qt::MiddleButton ? 4 : 0));
}

std::int16_t shiftCodes(Qt::KeyboardModifiers modifiers)
{
    return static_cast<std::int16_t>((modifiers & Qt::ShiftModifier ? 1 : 0) | (modifiers & Qt::ControlModifier ? 2 : 0)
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

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

std::int32_t colorRef(const QColor& color) noexcept
{
    const QRgb rgb = color.rgb();
    return qBlue(rgb) << 16 | qGreen(rgb) << 8 | qRed(rgb);
}

struct AniGifWidgetPrivate::Owned {
    platform::QtScheduler scheduler;
    platform::QtMessageBoxes messages;
};

AniGifWidget* AniGifWidgetPrivate::create(core::Scheduler& scheduler, platform::MessageBoxes& messages, QWidget* parent,
                                          HostMode mode)
{
    return new AniGifWidget(std::make_unique<AniGifWidgetPrivate>(scheduler, messages, mode), parent);
}

AniGifWidgetPrivate::AniGifWidgetPrivate()
    : AniGifWidgetPrivate(std::make_unique<Owned>())
{
}

AniGifWidgetPrivate::AniGifWidgetPrivate(std::unique_ptr<Owned> owned)
    : AniGifWidgetPrivate(owned->scheduler, owned->messages, HostMode::Run)
{
    m_owned = std::move(owned);
}

AniGifWidgetPrivate::AniGifWidgetPrivate(core::Scheduler& scheduler, platform::MessageBoxes& messages, HostMode mode)
    : m_messages(messages)
    , m_mode(mode)
    , m_timers(scheduler, [this] { announceChanges(); })
    , m_reads([this](const AsyncProperty& notice) { m_control->AsyncReadComplete(notice); },
              [this](const std::string&, const AsyncProperty& notice, const QString& reason) {
                  m_readFailure = reason;
                  m_control->AsyncReadProgress(notice);
              })
    , m_control(std::make_unique<ucAniGIF>(*this))
{
    m_control->setEventListener(this);
}

AniGifWidgetPrivate::~AniGifWidgetPrivate()
{
    // The control's Terminate kills its timer and its read through this
    // host, so it goes while the host is whole.
    m_control.reset();
}

void AniGifWidgetPrivate::attach(AniGifWidget& widget)
{
    q = &widget;
    m_drawing = {q->width(), q->height()};
    // The control takes the mouse everywhere in its area (its HitTest),
    // moves without a button included.
    q->setMouseTracking(true);
    q->setAttribute(Qt::WA_OpaquePaintEvent);
    Announced& a = m_announced;
    a.loopsRemaining = q->loopsRemaining();
    a.stretch = q->stretch();
    a.mirrored = q->mirrored();
    a.minFrameDelay = q->minFrameDelay();
    a.steppedDelay = q->steppedDelay();
    a.loops = q->loops();
    a.delayAnimation = q->delayAnimation();
    a.offsetX = q->offsetX();
    a.offsetY = q->offsetY();
    a.solidBkgColor = m_control->SolidBkgColor();
    a.solidBkgColorUsed = q->solidBkgColorUsed();
}

QRect AniGifWidgetPrivate::drawingArea() const
{
    return QRect(0, 0, m_drawing.width, m_drawing.height) & q->rect();
}

void AniGifWidgetPrivate::propertyChanged(std::string_view)
{
    announceChanges();
}

void AniGifWidgetPrivate::refresh()
{
    q->repaint(drawingArea());
}

void AniGifWidgetPrivate::refreshArea(const Rect& area)
{
    q->repaint(QRect(area.x, area.y, area.width, area.height) & drawingArea());
}

ClientSize AniGifWidgetPrivate::clientSize() const
{
    return {q->width(), q->height()};
}

void AniGifWidgetPrivate::resizeClient(ClientSize size)
{
    m_drawing = size;
    // Where the control leaves part of the widget, the parent shows through.
    q->setAttribute(Qt::WA_OpaquePaintEvent, drawingArea() == q->rect());
    q->update();
}

std::int32_t AniGifWidgetPrivate::systemColor(std::int32_t index) const
{
    if (index < 0 || index >= static_cast<std::int32_t>(kSystemColours.size()))
        return 0;
    const PaletteColour c = kSystemColours[static_cast<std::size_t>(index)];
    if (c.role == QPalette::NoRole)
        return 0;
    return colorRef(q->palette().color(c.group, c.role));
}

// Twips at the screen's real resolution, for sizes and positions alike.
double AniGifWidgetPrivate::scaleX(double pixels, HostUnits) const
{
    return pixels * platform::screenTwipsPerPixel(*q).x;
}

double AniGifWidgetPrivate::scaleY(double pixels, HostUnits) const
{
    return pixels * platform::screenTwipsPerPixel(*q).y;
}

bool AniGifWidgetPrivate::enabled() const
{
    return q->isEnabled();
}

void AniGifWidgetPrivate::setEnabled(bool enabled)
{
    q->setEnabled(enabled);
}

bool AniGifWidgetPrivate::setMousePointer(std::int16_t pointer)
{
    if ((pointer < 0 || pointer >= static_cast<std::int16_t>(kPointerShapes.size())) && pointer != kCustomPointer)
        return false;
    m_pointer = pointer;
    applyCursor();
    return true;
}

bool AniGifWidgetPrivate::setMouseIcon(const std::optional<Picture>& icon)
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

void AniGifWidgetPrivate::applyCursor()
{
    // Beyond the drawing area the parent's pointer shows.
    if (!m_pointerInside || m_pointer == kDefaultPointer || (m_pointer == kCustomPointer && !m_iconCursor))
        q->unsetCursor();
    else if (m_pointer == kCustomPointer)
        q->setCursor(*m_iconCursor);
    else
        q->setCursor(kPointerShapes[static_cast<std::size_t>(m_pointer)]);
}

std::optional<WindowHandle> AniGifWidgetPrivate::containerWindow() const
{
    return reinterpret_cast<WindowHandle>(q->window());
}

bool AniGifWidgetPrivate::setTimer(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc)
{
    return m_timers.set(window, key, intervalMs, proc);
}

void AniGifWidgetPrivate::killTimer(WindowHandle window, TimerKey key)
{
    m_timers.kill(window, key);
}

void AniGifWidgetPrivate::showCriticalMessage(std::string_view title, std::string_view text)
{
    m_messages.showCritical(q, fromUtf8(title), fromUtf8(text));
}

bool AniGifWidgetPrivate::asyncRead(std::string_view target, std::string_view name)
{
    return m_reads.start(target, name);
}

void AniGifWidgetPrivate::cancelAsyncRead(std::string_view name)
{
    m_reads.cancel(name);
}

bool AniGifWidgetPrivate::fitSurface()
{
    if (m_surface && m_surface->width() == m_drawing.width && m_surface->height() == m_drawing.height)
        return true;
    m_surface = Surface::create(24, m_drawing.width, m_drawing.height);
    m_shown = QImage();
    if (!m_surface)
        return false;
    // Read-only over the surface's memory, for painters that need an image.
    const std::span<const std::uint8_t> pixels = std::as_const(*m_surface).pixels();
    m_shown = QImage(pixels.data(), m_drawing.width, m_drawing.height, static_cast<qsizetype>(m_surface->stride()),
                     QImage::Format_BGR888);
    return true;
}

void AniGifWidgetPrivate::paint(const QRect& asked)
{
    // Only what Qt asks for is drawn and shown; the window keeps the rest as
    // last painted (a surface made anew since then is not shown outside it).
    const QRect area = asked & drawingArea();
    if (area.isEmpty() || !fitSurface())
        return;
    const QColor background = q->palette().color(q->backgroundRole());
    FillRect(*m_surface, area.left(), area.top(), area.right() + 1, area.bottom() + 1, background.rgb() & kWhite);
    if (area == QRect(0, 0, m_drawing.width, m_drawing.height))
        m_control->Paint(*m_surface);
    else
        m_control->Paint(*m_surface, Rect{area.x(), area.y(), area.width(), area.height()});
    QPainter painter(q);
    platform::showSurface(painter, *m_surface, m_shown);
}

void AniGifWidgetPrivate::showOrHide(void (ucAniGIF::*notice)())
{
    const QPointer<AniGifWidget> alive(q);
    ((*m_control).*notice)();
    // Showing resumes the animation and hiding pauses it, without an event.
    if (alive)
        announceChanges();
}

bool AniGifWidgetPrivate::inDrawingArea(QPointF at) const
{
    return drawingArea().contains(QPoint(qFloor(at.x()), qFloor(at.y())));
}

bool AniGifWidgetPrivate::press(const QMouseEvent& event)
{
    // A press that begins beyond the drawing area holds the mouse for the
    // parent, until its last button goes up.
    const bool others = (event.buttons() & ~event.button()) != Qt::NoButton;
    if (others ? !m_mouseHeld : !inDrawingArea(event.position()))
        return false;
    m_mouseHeld = true;
    if (event.button() == Qt::LeftButton)
        m_leftPressed = true;
    const QPointF at = event.position();
    m_control->MouseDown(buttonCodes(event.button()), shiftCodes(event.modifiers()), static_cast<float>(at.x()),
                         static_cast<float>(at.y()));
    return true;
}

bool AniGifWidgetPrivate::release(const QMouseEvent& event)
{
    if (!std::exchange(m_mouseHeld, event.buttons() != Qt::NoButton))
        return false;
    const QPointF at = event.position();
    // A click is a left press and its release, both inside.
    const bool click = event.button() == Qt::LeftButton && std::exchange(m_leftPressed, false) && inDrawingArea(at);
    const QPointer<AniGifWidget> alive(q);
    m_control->MouseUp(buttonCodes(event.button()), shiftCodes(event.modifiers()), static_cast<float>(at.x()),
                       static_cast<float>(at.y()));
    // A MouseUp handler may have closed the window.
    if (click && alive)
        m_control->Click();
    return true;
}

bool AniGifWidgetPrivate::move(const QMouseEvent& event)
{
    const QPointF at = event.position();
    if (const bool inside = inDrawingArea(at); inside != m_pointerInside) {
        m_pointerInside = inside;
        applyCursor();
    }
    if (event.buttons() == Qt::NoButton ? !m_pointerInside : !m_mouseHeld)
        return false;
    m_control->MouseMove(buttonCodes(event.buttons()), shiftCodes(event.modifiers()), static_cast<float>(at.x()),
                         static_cast<float>(at.y()));
    return true;
}

void AniGifWidgetPrivate::Click()
{
    emit q->clicked();
}

void AniGifWidgetPrivate::MouseDown(std::int16_t button, std::int16_t shift, float x, float y)
{
    emit q->mouseDown(button, shift, x, y);
}

void AniGifWidgetPrivate::MouseUp(std::int16_t button, std::int16_t shift, float x, float y)
{
    emit q->mouseUp(button, shift, x, y);
}

void AniGifWidgetPrivate::MouseMove(std::int16_t button, std::int16_t shift, float x, float y)
{
    emit q->mouseMove(button, shift, x, y);
}

// The events below carry the control's news: its properties may read anew.
void AniGifWidgetPrivate::LoopsEnded()
{
    changeControl([this] { emit q->loopsEnded(); });
}

void AniGifWidgetPrivate::FrameChanged(std::int32_t frameIndex, bool viaTimer)
{
    changeControl([&] { emit q->frameChanged(frameIndex, viaTimer); });
}

void AniGifWidgetPrivate::RemoteLoadComplete(float gifWidth, float gifHeight, bool& cancel)
{
    const QPointer<AniGifWidget> alive(q);
    emit q->remoteLoadComplete(gifWidth, gifHeight, cancel);
    // The control loads what the read brought once the event returns.
    if (alive && !cancel)
        QMetaObject::invokeMethod(
            q, [widget = q] { widget->d->announceChanges(); }, Qt::QueuedConnection);
}

void AniGifWidgetPrivate::RemoteLoadFailure()
{
    emit q->remoteLoadFailure(std::exchange(m_readFailure, QString()));
}

} // namespace anigif
