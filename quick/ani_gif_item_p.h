#pragma once
// The item's private part: the host of its ucAniGIF control (a client area
// of the GIF's own size drawn into a picture the scene graph uploads, timers
// on Qt's event loop at the item's speed, background reads) and the
// listener of its events. Not installed.

#include "anigif/control/host_timers.h"
#include "anigif/render/surface.h"
#include "platform/event_loop/qt_scheduler.h"
#include "platform/network/control_reads.h"
#include "quick/ani_gif_item.h"
#include "quick/frame_cache.h"
#include "quick/frame_node.h"
#include "quick/scaled_scheduler.h"
#include <anigif/control_events.h>
#include <anigif/control_host.h>

#include <QImage>

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace anigif {

class ucAniGIF;

class AniGifItemPrivate final : public ControlHost, public ControlEvents {
public:
    explicit AniGifItemPrivate(AniGifItem& item);
    ~AniGifItemPrivate() override;

    ucAniGIF& control() noexcept { return *m_control; }
    const ucAniGIF& control() const noexcept { return *m_control; }
    // A GIF is shown and its load has finished: playback commands may run.
    bool settled() const;

    // Empties the item and starts loading source (already resolved); an
    // empty source leaves it empty.
    void load(const QUrl& source);
    // Plays from frame 1 with the loops counted afresh, taking the item's loop count.
    void restartPlayback();
    // Emits the NOTIFY signal of every value read from the control that
    // differs from the one last announced.
    void announceChanges();

    // The frame shown as an opaque picture of the GIF's extent, top row
    // first; null without a GIF. Every new picture has a new cacheKey.
    const QImage& frame() const noexcept { return m_frame; }
    // Whether the picture shown is a kept one, and the look it was drawn in.
    Keeping frameKeeping() const noexcept { return m_frameKept ? Keeping::Keep : Keeping::Pass; }
    std::uint64_t look() const noexcept { return m_kept.look(); }
    // What the frames look like changes (mirror, palette, background)
    // between these two: no picture drawn before or during the change shows
    // again, and the next drawing after it is whole, as the control may
    // repaint only what its next frame changes.
    void beginLookChange();
    void endLookChange();

    // What the item keeps itself: the source as set, and as resolved for the load.
    QUrl source;
    QUrl resolvedSource;
    AniGifItem::Status status = AniGifItem::Null;
    QString errorString;
    bool wantPlaying = true;
    bool wantPaused = false;
    int loops = 0;
    AniGifItem::FillMode fillMode = AniGifItem::PreserveAspectFit;
    QColor backgroundColor = Qt::white;
    // The control's clock, running at the item's speed.
    ScaledScheduler& clock() noexcept { return m_clock; }

    // ControlHost: a Qt Quick scene measures in pixels, so the host's units are pixels.
    bool userMode() const override { return true; }
    void propertyChanged(std::string_view) override {}
    void refresh() override { redraw(std::nullopt); }
    void refreshArea(const Rect& area) override { redraw(area); }
    ClientSize clientSize() const override { return m_client; }
    void resizeClient(ClientSize size) override;
    // No property of the item names a system colour, and it runs only in run mode.
    std::int32_t systemColor(std::int32_t) const override { return 0; }
    double scaleX(double pixels, HostUnits) const override { return pixels; }
    double scaleY(double pixels, HostUnits) const override { return pixels; }
    bool enabled() const override;
    void setEnabled(bool enabled) override;
    // Qt Quick's own cursor stays: the item takes only the default pointer.
    std::int16_t mousePointer() const override { return 0; }
    bool setMousePointer(std::int16_t pointer) override { return pointer == 0; }
    std::optional<Picture> mouseIcon() const override { return std::nullopt; }
    bool setMouseIcon(const std::optional<Picture>& icon) override { return !icon; }
    std::optional<WindowHandle> containerWindow() const override;
    bool setTimer(WindowHandle window, TimerKey key, std::uint32_t intervalMs, TimerProc proc) override;
    void killTimer(WindowHandle window, TimerKey key) override;
    bool asyncRead(std::string_view target, std::string_view name) override;
    void cancelAsyncRead(std::string_view name) override;
    // A scene has no message boxes: the message goes to Qt's log.
    void showCriticalMessage(std::string_view title, std::string_view text) override;

    // ControlEvents.
    void Click() override;
    void LoopsEnded() override;
    void FrameChanged(std::int32_t frameIndex, bool viaTimer) override;
    void RemoteLoadComplete(float gifWidth, float gifHeight, bool& cancel) override;
    void RemoteLoadFailure() override;

private:
    // What the NOTIFY signals of the control's values last announced.
    struct Announced {
        int currentFrame = 0;
        int frameCount = 0;
        bool playing = true;
        bool paused = false;
        QSize sourceSize;
    };

    void redraw(const std::optional<Rect>& area);
    bool fitSurface();
    void loadBytes(std::span<const std::uint8_t> bytes);
    // After a command or a timer's call: a load whose last phase just ran
    // settles (the loop count, playing or not).
    void afterControlCall();
    void setStatus(AniGifItem::Status status, const QString& error);
    void fail(const QString& reason);

    AniGifItem& q;
    platform::QtScheduler m_eventLoop;
    ScaledScheduler m_clock{m_eventLoop};
    HostTimers m_timers;
    platform::ControlReads m_reads;
    ClientSize m_client;
    std::optional<Surface> m_surface;
    QImage m_frame;
    bool m_frameKept = false;
    bool m_redrawWhole = false;
    int m_lookChanges = 0;
    // The pictures of 40 frames of 1000 x 800; the frames past it are drawn
    // each time they show.
    static constexpr std::int64_t kKeptBytes = std::int64_t{128} * 1024 * 1024;
    FrameCache m_kept{kKeptBytes};
    Announced m_announced;
    // A load in progress: from the read's start to its last decoding phase.
    bool m_loading = false;
    bool m_lastPhaseRan = false;
    // While a read's outcome reaches the control: its data, and the reader's
    // reason for a failure.
    const std::vector<std::uint8_t>* m_arrived = nullptr;
    bool m_accepted = false;
    std::optional<QString> m_readFailure;
    // Counts loads, so a qrc: resource read for an earlier one is dropped.
    quint64 m_loads = 0;
    std::unique_ptr<ucAniGIF> m_control;
};

} // namespace anigif
