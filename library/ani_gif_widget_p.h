#pragma once
// The inside of anigif::AniGifWidget, never installed: the control's host in
// the widget itself. It gives the control a 24-bit drawing area from the
// widget's top left corner, the part a paint redraws cleared to the widget's
// background first, one-shot timers on a scheduler, twips at the screen's real
// resolution, the mouse and pointer over the drawing area, background reads
// and message boxes, and turns the control's events into the widget's
// signals. It owns the control; the scheduler and the message boxes are its
// own, or the program's, which must outlive the widget.

#include <anigif/ani_gif_widget.h>

#include "anigif/control/host_timers.h"
#include "anigif/control/uc_ani_gif.h"
#include "anigif/render/surface.h"
#include "platform/network/control_reads.h"
#include <anigif/control_events.h>
#include <anigif/control_host.h>

#include <QCursor>
#include <QImage>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>

namespace core {
class Scheduler;
} // namespace core

namespace platform {
class MessageBoxes;
} // namespace platform

namespace anigif {

// Colours cross the control's interface as 0x00BBGGRR.
std::int32_t colorRef(const QColor& color) noexcept;

class AniGifWidgetPrivate final : public ControlHost, public ControlEvents {
public:
    // The program's and the tests' widget: timers on their scheduler, message
    // boxes through theirs. Run time unless a tool or a test asks for design mode.
    static AniGifWidget* create(core::Scheduler& scheduler, platform::MessageBoxes& messages, QWidget* parent = nullptr,
                                HostMode mode = HostMode::Run);
    static AniGifWidgetPrivate& of(AniGifWidget& widget) noexcept { return *widget.d; }

    // A scheduler on Qt's event loop and Qt's message boxes of its own.
    AniGifWidgetPrivate();
    AniGifWidgetPrivate(core::Scheduler& scheduler, platform::MessageBoxes& messages, HostMode mode);
    ~AniGifWidgetPrivate() override;
    AniGifWidgetPrivate(const AniGifWidgetPrivate&) = delete;
    AniGifWidgetPrivate& operator=(const AniGifWidgetPrivate&) = delete;

    void setHostMode(HostMode mode) noexcept { m_mode = mode; }
    std::size_t armedTimers() const noexcept { return m_timers.armed(); }
    // Where the control draws and takes the mouse: from the top left corner,
    // as large as its Stretch mode makes it, cut to the widget.
    QRect drawingArea() const;

    // The control's host.
    bool userMode() const override { return m_mode == HostMode::Run; }
    void propertyChanged(std::string_view name) override;
    void refresh() override;
    void refreshArea(const Rect& area) override;
    // The whole widget, however much of it the control takes.
    ClientSize clientSize() const override;
    // The control's drawing area; the widget keeps its size.
    void resizeClient(ClientSize size) override;
    std::int32_t systemColor(std::int32_t index) const override;
    double scaleX(double pixels, HostUnits units) const override;
    double scaleY(double pixels, HostUnits units) const override;
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    std::int16_t mousePointer() const override { return m_pointer; }
    bool setMousePointer(std::int16_t pointer) override;
    std::optional<Picture> mouseIcon() const override { return m_icon; }
    bool setMouseIcon(const std::optional<Picture>& icon) override;
    // The top-level window's address: non-zero, the same for every widget of
    // that window, and no native window is created for it.
    std::optional<WindowHandle> containerWindow() const override;
    bool setTimer(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc) override;
    void killTimer(WindowHandle window, TimerKey key) override;
    void showCriticalMessage(std::string_view title, std::string_view text) override;
    bool asyncRead(std::string_view target, std::string_view name) override;
    void cancelAsyncRead(std::string_view name) override;

    // The control's events, as the widget's signals; the control's news
    // announced after each.
    void Click() override;
    void MouseDown(std::int16_t button, std::int16_t shift, float x, float y) override;
    void MouseUp(std::int16_t button, std::int16_t shift, float x, float y) override;
    void MouseMove(std::int16_t button, std::int16_t shift, float x, float y) override;
    void LoopsEnded() override;
    void FrameChanged(std::int32_t frameIndex, bool viaTimer) override;
    void RemoteLoadComplete(float gifWidth, float gifHeight, bool& cancel) override;
    void RemoteLoadFailure() override;

private:
    friend class AniGifWidget;
    struct Owned;
    // What the NOTIFY signals last announced.
    struct Announced {
        int frameCount = 0;
        int currentFrame = 0;
        int loopsRemaining = 0;
        AniGifWidget::PlayState action = AniGifWidget::Stopped;
        AniGifWidget::StretchMode stretch = AniGifWidget::Proportional;
        AniGifWidget::MirrorStyle mirrored = AniGifWidget::NotMirrored;
        int minFrameDelay = 0;
        int steppedDelay = 0;
        int loops = 0;
        int delayAnimation = 0;
        int offsetX = 0;
        int offsetY = 0;
        std::int32_t solidBkgColor = 0;
        bool solidBkgColorUsed = false;
    };

    explicit AniGifWidgetPrivate(std::unique_ptr<Owned> owned);
    // Called by the widget once it is whole: the control is made for it.
    void attach(AniGifWidget& widget);
    // Emits the NOTIFY signal of every property whose value differs from the
    // one last announced.
    void announceChanges();
    // Runs change (a command to the control, or a signal of its event), then
    // announceChanges(), unless a handler of a signal on the way deleted the widget.
    template <class Change> void changeControl(Change change)
    {
        const QPointer<AniGifWidget> alive(q);
        change();
        if (alive)
            announceChanges();
    }
    // The drawing area as a surface and, over the same memory, the image that
    // shows it; made anew only when the size changes.
    bool fitSurface();
    void applyCursor();
    bool inDrawingArea(QPointF at) const;
    void paint(const QRect& asked);
    void showOrHide(void (ucAniGIF::*notice)());
    // The mouse for the control: false where it is not the control's (beyond
    // the drawing area, or held by a press that began there).
    bool press(const QMouseEvent& event);
    bool release(const QMouseEvent& event);
    bool move(const QMouseEvent& event);

    std::unique_ptr<Owned> m_owned; // before what uses it, so it goes last
    AniGifWidget* q = nullptr;
    platform::MessageBoxes& m_messages;
    HostMode m_mode;
    HostTimers m_timers;
    platform::ControlReads m_reads;
    QString m_readFailure; // the reader's reason, until the control tells of the failure
    ClientSize m_drawing;
    std::optional<Surface> m_surface;
    QImage m_shown;
    std::int16_t m_pointer = 0;
    std::optional<Picture> m_icon;
    std::optional<QCursor> m_iconCursor;
    bool m_pointerInside = true; // where the pointer was last seen; until then, over the drawing
    bool m_mouseHeld = false;    // a press inside holds the mouse until its last button goes up
    bool m_leftPressed = false;  // a left press inside, waiting for its release
    Announced m_announced;
    QString m_gifFile;
    std::unique_ptr<ucAniGIF> m_control;
};

} // namespace anigif
