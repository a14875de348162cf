#pragma once
// AniGifWidget: a Qt widget that hosts one ucAniGIF in any window. It gives
// the control a 24-bit client area, the part a paint redraws cleared to the
// widget's background first, one-shot timers on the platform scheduler, twips at the
// screen's real resolution, the mouse, and re-emits the control's events as
// signals. The widget owns the control; the scheduler and the message boxes
// are the caller's and must outlive it.

#include "anigif/control/control_host.h"
#include "anigif/render/frame_surfaces.h"
#include "anigif/render/surface.h"
#include "core/time/scheduler.h"

#include <QCursor>
#include <QImage>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace anigif {
class ControlEvents;
class ucAniGIF;
} // namespace anigif

namespace platform {

class MessageBoxes;
class RemoteReader;

class AniGifWidget final : public QWidget, public anigif::ControlHost {
    Q_OBJECT

public:
    // Run time (the host program runs) unless a tool or a test asks for design mode.
    AniGifWidget(core::Scheduler& scheduler, MessageBoxes& messages, QWidget* parent = nullptr,
                 anigif::HostMode mode = anigif::HostMode::Run);
    ~AniGifWidget() override;

    anigif::ucAniGIF& control() noexcept { return *m_control; }
    const anigif::ucAniGIF& control() const noexcept { return *m_control; }
    void setHostMode(anigif::HostMode mode) noexcept { m_mode = mode; }
    std::size_t armedTimers() const noexcept { return m_timers.size(); }

    bool userMode() const override { return m_mode == anigif::HostMode::Run; }
    void propertyChanged(std::string_view name) override;
    // repaint(): paintEvent clears, lets the control paint, and shows the result.
    void refresh() override { repaint(); }
    // repaint(area): only the area is drawn and put on screen.
    void refreshArea(const anigif::Rect& area) override { repaint(area.x, area.y, area.width, area.height); }
    anigif::ClientSize clientSize() const override { return {width(), height()}; }
    void resizeClient(anigif::ClientSize size) override { resize(size.width, size.height); }
    std::int32_t systemColor(std::int32_t index) const override;
    // Twips at the screen's real resolution, for sizes and positions alike.
    double scaleX(double pixels, anigif::HostUnits units) const override;
    double scaleY(double pixels, anigif::HostUnits units) const override;
    bool enabled() const override { return isEnabled(); }
    void setEnabled(bool enabled) override { QWidget::setEnabled(enabled); }
    std::int16_t mousePointer() const override { return m_pointer; }
    bool setMousePointer(std::int16_t pointer) override;
    std::optional<anigif::Picture> mouseIcon() const override { return m_icon; }
    bool setMouseIcon(const std::optional<anigif::Picture>& icon) override;
    // The top-level window's address: non-zero, the same for every widget of
    // that window, and no native window is created for it.
    std::optional<anigif::WindowHandle> containerWindow() const override;
    bool setTimer(anigif::WindowHandle window, anigif::TimerKey key, std::uint32_t intervalMs,
                  anigif::TimerProc proc) override;
    void killTimer(anigif::WindowHandle window, anigif::TimerKey key) override;
    void showCriticalMessage(std::string_view title, std::string_view text) override;
    // Each name reads on its own RemoteReader; a read of a name that runs
    // already replaces it.
    bool asyncRead(std::string_view target, std::string_view name) override;
    void cancelAsyncRead(std::string_view name) override;

signals:
    // A setting saved with the control has changed (the control's change notice).
    void propertyNotice(const QString& name);
    // The control's events, with their arguments.
    void Click();
    void MouseDown(qint16 button, qint16 shift, float x, float y);
    void MouseUp(qint16 button, qint16 shift, float x, float y);
    void MouseMove(qint16 button, qint16 shift, float x, float y);
    void LoopsEnded();
    void FrameChanged(qint32 frameIndex, bool viaTimer);
    // Direct connections only: a handler may set cancel.
    void RemoteLoadComplete(float gifWidth, float gifHeight, bool& cancel);
    void RemoteLoadFailure();
    // The control ran on its own (a timer of its, or the widget shown or
    // hidden): its properties may read differently without any event raised.
    void controlStateChanged();
    // The host's own notice, just before the control hears that a background
    // read failed: why it failed, in the reader's words.
    void asyncReadFailed(const QString& name, const QString& reason);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    // The client area as a surface and, over the same memory, the image that
    // shows it; made anew only when the size changes.
    bool fitSurface();
    void applyCursor();
    // The scheduler's clock as the control's 32-bit tick count.
    std::uint32_t clockMs() const;

    core::Scheduler& m_scheduler;
    MessageBoxes& m_messages;
    anigif::HostMode m_mode;
    std::map<std::pair<anigif::WindowHandle, anigif::TimerKey>, core::TimerId> m_timers;
    // While a timer's call runs, the time it was given.
    std::optional<std::uint32_t> m_callTime;
    std::map<std::string, std::unique_ptr<RemoteReader>, std::less<>> m_reads;
    std::optional<anigif::Surface> m_surface;
    QImage m_shown;
    std::int16_t m_pointer = 0;
    std::optional<anigif::Picture> m_icon;
    std::optional<QCursor> m_iconCursor;
    bool m_leftPressed = false; // a left press inside, waiting for its release
    std::unique_ptr<anigif::ControlEvents> m_signals;
    std::unique_ptr<anigif::ucAniGIF> m_control;
};

} // namespace platform
