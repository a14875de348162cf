// ucAniGIF's animation: the timer switch, the two timer handlers, the
// playback commands, Show and Hide, and the loop count.

#include "anigif/control/timer_routing.h"
#include "anigif/control/uc_ani_gif_p.h"
#include "anigif/render/build_frame_surfaces.h"
#include "anigif/render/frame_interval.h"

#include <limits>
#include <optional>

namespace anigif {
namespace {

constexpr std::uint32_t kProbeInterval = 60000;
constexpr std::uint32_t kDeferredDecodeInterval = 20;
constexpr std::string_view kCallbackErrorTitle = "Error in ucAniGIF.cb_Callback";

std::optional<TimerHandler> FindCallbackMethod(std::int32_t ordinal) noexcept
{
    if (ordinal == static_cast<std::int32_t>(TimerHandler::AnimationTick))
        return TimerHandler::AnimationTick;
    if (ordinal == static_cast<std::int32_t>(TimerHandler::DeferredDecodeTick))
        return TimerHandler::DeferredDecodeTick;
    return std::nullopt;
}

} // namespace

TimerProc ucAniGIF::cb_Callback(std::int32_t ordinal, std::int32_t nThunkNo, ucAniGIF* owner, bool guarded)
{
    if (nThunkNo != 0) {
        d->m_host.showCriticalMessage(kCallbackErrorTitle, "nThunkNo doesn't exist.");
        return nullptr;
    }
    ucAniGIF& target = owner ? *owner : *this;
    const std::optional<TimerHandler> handler = FindCallbackMethod(ordinal);
    if (!handler) {
        d->m_host.showCriticalMessage(kCallbackErrorTitle, "Callback address not found.");
        return nullptr;
    }
    return TimerRouting::route(target.d->m_timerKey, target, *handler, guarded);
}

void ucAniGIF::FreeCallbackStub() noexcept
{
    TimerRouting::release(d->m_timerKey);
}

std::uint32_t ucAniGIF::frameInterval(std::int32_t frame) const noexcept
{
    const ParsedGif& gif = d->m_loaded.gif;
    const std::int32_t delayMs = frame >= 1 && frame <= gif.frameCount() ? gif.frame(frame).delayMs : 0;
    return FrameInterval(d->m_steppedDelay, d->m_minFrameDelay, delayMs);
}

bool ucAniGIF::SwitchAnimation(SwitchMode mode)
{
    if (mode == SwitchMode::Stop) {
        if (d->m_host.userMode())
            d->m_host.killTimer(d->m_timerWindow, d->m_timerKey);
        d->m_action = PlayState::Stopped;
        return false;
    }
    if (d->m_action == PlayState::Playing)
        return false;
    d->m_action = PlayState::Stopped;
    if (d->m_currentFrame == 0 || !d->m_host.userMode() || (FrameCount() < 2 && mode != SwitchMode::DeferredDecode))
        return false;

    const TimerHandler handler =
        mode == SwitchMode::Play ? TimerHandler::AnimationTick : TimerHandler::DeferredDecodeTick;
    d->m_callbackEntry = cb_Callback(static_cast<std::int32_t>(handler), 0, nullptr, true);
    if (!d->m_callbackEntry)
        return false;
    if (const std::optional<WindowHandle> window = d->m_host.containerWindow())
        d->m_timerWindow = *window;
    // A host that cannot keep a timer for a minute will not keep ours.
    if (d->m_timerWindow == 0
        || !d->m_host.setTimer(d->m_timerWindow, d->m_timerKey, kProbeInterval, d->m_callbackEntry)) {
        d->m_callbackEntry = nullptr;
        return false;
    }
    d->m_host.killTimer(d->m_timerWindow, d->m_timerKey);

    d->m_frameDue.reset();
    const std::uint32_t interval =
        mode == SwitchMode::Play ? frameInterval(d->m_currentFrame) : kDeferredDecodeInterval;
    // Action must not read 1 while nothing is armed.
    if (!d->m_host.setTimer(d->m_timerWindow, d->m_timerKey, interval, d->m_callbackEntry))
        return false;
    d->m_action = PlayState::Playing;
    return true;
}

std::int32_t ucAniGIF::AnimationTick(WindowHandle window, std::uint32_t, TimerKey key, std::uint32_t time)
{
    d->m_host.killTimer(d->m_timerWindow, key);
    const std::uint32_t due = d->m_frameDue.value_or(time);
    const std::int32_t previous = d->m_currentFrame;
    const bool wrapped = d->m_currentFrame >= FrameCount();
    d->m_currentFrame = wrapped ? 1 : d->m_currentFrame + 1;

    bool continuing = true;
    if (FrameCount() == 1) {
        d->m_loopsRemaining = 0;
        continuing = false;
    } else if (wrapped && Loops() != 0) {
        // Below zero (playing on after the loops ended) the count no longer
        // stops anything, and it saturates instead of wrapping into a stop.
        if (d->m_loopsRemaining > std::numeric_limits<std::int32_t>::min())
            --d->m_loopsRemaining;
        continuing = d->m_loopsRemaining != 0;
    }
    if (!continuing)
        d->m_action = PlayState::Stopped;

    refreshChanged(previous);
    const std::uint64_t releases = d->m_releases;
    if (!raise(&ControlEvents::FrameChanged, previous, true))
        return 0;
    if (!continuing) {
        (void)raise(&ControlEvents::LoopsEnded);
        return 0;
    }
    // The handler may have paused, stopped, released or reloaded: only a
    // control still playing the same GIF goes on.
    if (d->m_releases == releases && d->m_action == PlayState::Playing
        && !d->m_host.setTimer(window, key, nextFrameWait(due, time), d->m_callbackEntry))
        d->m_action = PlayState::Stopped;
    return 0;
}

std::uint32_t ucAniGIF::nextFrameWait(std::uint32_t due, std::uint32_t time) noexcept
{
    // Counted from when this frame was due, not from when it came, so that
    // late ticks do not add up. A frame that came a whole interval late or
    // more has been shown all the same: the schedule moves on from now,
    // rather than catching up with a burst of frames.
    const std::uint32_t interval = frameInterval(d->m_currentFrame);
    std::uint32_t next = due + interval;
    if (static_cast<std::int32_t>(next - time) <= 0)
        next = time + interval;
    d->m_frameDue = next;
    return next - time;
}

std::int32_t ucAniGIF::DeferredDecodeTick(WindowHandle, std::uint32_t, TimerKey, std::uint32_t)
{
    SwitchAnimation(SwitchMode::Stop);
    BuildFrameSurfacesPhaseTwo(d->m_loaded, d->m_stream, d->m_mirror);
    (void)finishLoad(HostMode::Run);
    return 0;
}

bool ucAniGIF::rewind()
{
    SwitchAnimation(SwitchMode::Stop);
    resetLoopsRemaining();
    d->m_currentFrame = 1;
    Refresh();
    return raise(&ControlEvents::FrameChanged, 1, false);
}

void ucAniGIF::setAction(ActionCommand command)
{
    if (d->m_currentFrame == 0 || !d->m_host.userMode())
        return;
    switch (command) {
    case ActionCommand::Stop:
        (void)rewind();
        break;
    case ActionCommand::Play:
        SwitchAnimation(SwitchMode::Play);
        break;
    case ActionCommand::Pause:
        if (d->m_action != PlayState::Stopped) {
            SwitchAnimation(SwitchMode::Stop);
            d->m_action = PlayState::Paused;
        }
        break;
    case ActionCommand::Step: {
        SwitchAnimation(SwitchMode::Stop);
        const std::int32_t previous = d->m_currentFrame;
        d->m_currentFrame = d->m_currentFrame % FrameCount() + 1;
        d->m_action = PlayState::Paused;
        refreshChanged(previous);
        (void)raise(&ControlEvents::FrameChanged, d->m_currentFrame, false);
        break;
    }
    case ActionCommand::Restart:
        if (rewind())
            SwitchAnimation(SwitchMode::Play);
        break;
    default:
        break;
    }
}

void ucAniGIF::Show()
{
    if (d->m_currentFrame != 0 && d->m_host.userMode() && d->m_action == PlayState::Paused)
        SwitchAnimation(SwitchMode::Play);
}

void ucAniGIF::Hide()
{
    setAction(ActionCommand::Pause);
}

std::int32_t ucAniGIF::LoopsRemaining() const noexcept
{
    if (d->m_currentFrame == 0)
        return 0;
    return Loops() == 0 ? std::numeric_limits<std::int32_t>::max() : d->m_loopsRemaining;
}

} // namespace anigif
