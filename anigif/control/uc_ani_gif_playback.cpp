// ucAniGIF's animation: the timer switch, the two timer handlers, the
// playback commands, Show and Hide, and the loop count.

#include "anigif/control/timer_routing.h"
#include "anigif/control/uc_ani_gif.h"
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
        m_host.showCriticalMessage(kCallbackErrorTitle, "nThunkNo doesn't exist.");
        return nullptr;
    }
    ucAniGIF& target = owner ? *owner : *this;
    const std::optional<TimerHandler> handler = FindCallbackMethod(ordinal);
    if (!handler) {
        m_host.showCriticalMessage(kCallbackErrorTitle, "Callback address not found.");
        return nullptr;
    }
    return TimerRouting::route(target.m_timerKey, target, *handler, guarded);
}

void ucAniGIF::FreeCallbackStub() noexcept
{
    TimerRouting::release(m_timerKey);
}

std::uint32_t ucAniGIF::frameInterval(std::int32_t frame) const noexcept
{
    const ParsedGif& gif = m_loaded.gif;
    const std::int32_t delayMs = frame >= 1 && frame <= gif.frameCount() ? gif.frame(frame).delayMs : 0;
    return FrameInterval(m_steppedDelay, m_minFrameDelay, delayMs);
}

bool ucAniGIF::SwitchAnimation(SwitchMode mode)
{
    if (mode == SwitchMode::Stop) {
        if (m_host.userMode())
            m_host.killTimer(m_timerWindow, m_timerKey);
        m_action = PlayState::Stopped;
        return false;
    }
    if (m_action == PlayState::Playing)
        return false;
    m_action = PlayState::Stopped;
    if (m_currentFrame == 0 || !m_host.userMode() || (FrameCount() < 2 && mode != SwitchMode::DeferredDecode))
        return false;

    const TimerHandler handler =
        mode == SwitchMode::Play ? TimerHandler::AnimationTick : TimerHandler::DeferredDecodeTick;
    m_callbackEntry = cb_Callback(static_cast<std::int32_t>(handler), 0, nullptr, true);
    if (!m_callbackEntry)
        return false;
    if (const std::optional<WindowHandle> window = m_host.containerWindow())
        m_timerWindow = *window;
    // A host that cannot keep a timer for a minute will not keep ours.
    if (m_timerWindow == 0 || !m_host.setTimer(m_timerWindow, m_timerKey, kProbeInterval, m_callbackEntry)) {
        m_callbackEntry = nullptr;
        return false;
    }
    m_host.killTimer(m_timerWindow, m_timerKey);

    m_frameDue.reset();
    const std::uint32_t interval = mode == SwitchMode::Play ? frameInterval(m_currentFrame) : kDeferredDecodeInterval;
    // Action must not read 1 while nothing is armed.
    if (!m_host.setTimer(m_timerWindow, m_timerKey, interval, m_callbackEntry))
        return false;
    m_action = PlayState::Playing;
    return true;
}

std::int32_t ucAniGIF::AnimationTick(WindowHandle window, std::uint32_t, TimerKey key, std::uint32_t time)
{
    m_host.killTimer(m_timerWindow, key);
    const std::uint32_t due = m_frameDue.value_or(time);
    const std::int32_t previous = m_currentFrame;
    const bool wrapped = m_currentFrame >= FrameCount();
    m_currentFrame = wrapped ? 1 : m_currentFrame + 1;

    bool continuing = true;
    if (FrameCount() == 1) {
        m_loopsRemaining = 0;
        continuing = false;
    } else if (wrapped && Loops() != 0) {
        // Below zero (playing on after the loops ended) the count no longer
        // stops anything, and it saturates instead of wrapping into a stop.
        if (m_loopsRemaining > std::numeric_limits<std::int32_t>::min())
            --m_loopsRemaining;
        continuing = m_loopsRemaining != 0;
    }
    if (!continuing)
        m_action = PlayState::Stopped;

    refreshChanged(previous);
    const std::uint64_t releases = m_releases;
    if (!raise(&ControlEvents::FrameChanged, previous, true))
        return 0;
    if (!continuing) {
        (void)raise(&ControlEvents::LoopsEnded);
        return 0;
    }
    // The handler may have paused, stopped, released or reloaded: only a
    // control still playing the same GIF goes on.
    if (m_releases == releases && m_action == PlayState::Playing
        && !m_host.setTimer(window, key, nextFrameWait(due, time), m_callbackEntry))
        m_action = PlayState::Stopped;
    return 0;
}

std::uint32_t ucAniGIF::nextFrameWait(std::uint32_t due, std::uint32_t time) noexcept
{
    // Counted from when this frame was due, not from when it came, so that
    // late ticks do not add up. A frame that came a whole interval late or
    // more has been shown all the same: the schedule moves on from now,
    // rather than catching up with a burst of frames.
    const std::uint32_t interval = frameInterval(m_currentFrame);
    std::uint32_t next = due + interval;
    if (static_cast<std::int32_t>(next - time) <= 0)
        next = time + interval;
    m_frameDue = next;
    return next - time;
}

std::int32_t ucAniGIF::DeferredDecodeTick(WindowHandle, std::uint32_t, TimerKey, std::uint32_t)
{
    SwitchAnimation(SwitchMode::Stop);
    BuildFrameSurfacesPhaseTwo(m_loaded, m_stream, m_mirror);
    (void)finishLoad(HostMode::Run);
    return 0;
}

bool ucAniGIF::rewind()
{
    SwitchAnimation(SwitchMode::Stop);
    resetLoopsRemaining();
    m_currentFrame = 1;
    Refresh();
    return raise(&ControlEvents::FrameChanged, 1, false);
}

void ucAniGIF::setAction(ActionCommand command)
{
    if (m_currentFrame == 0 || !m_host.userMode())
        return;
    switch (command) {
    case ActionCommand::Stop:
        (void)rewind();
        break;
    case ActionCommand::Play:
        SwitchAnimation(SwitchMode::Play);
        break;
    case ActionCommand::Pause:
        if (m_action != PlayState::Stopped) {
            SwitchAnimation(SwitchMode::Stop);
            m_action = PlayState::Paused;
        }
        break;
    case ActionCommand::Step: {
        SwitchAnimation(SwitchMode::Stop);
        const std::int32_t previous = m_currentFrame;
        m_currentFrame = m_currentFrame % FrameCount() + 1;
        m_action = PlayState::Paused;
        refreshChanged(previous);
        (void)raise(&ControlEvents::FrameChanged, m_currentFrame, false);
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
    if (m_currentFrame != 0 && m_host.userMode() && m_action == PlayState::Paused)
        SwitchAnimation(SwitchMode::Play);
}

void ucAniGIF::Hide()
{
    setAction(ActionCommand::Pause);
}

std::int32_t ucAniGIF::LoopsRemaining() const noexcept
{
    if (m_currentFrame == 0)
        return 0;
    return Loops() == 0 ? std::numeric_limits<std::int32_t>::max() : m_loopsRemaining;
}

} // namespace anigif
