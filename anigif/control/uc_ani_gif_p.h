#pragma once
// ucAniGIF's state, kept out of its class so that a member can be added
// without changing the class's size for programs built against the library.
// Only the control's own sources include it.

#include "anigif/control/uc_ani_gif.h"

namespace anigif {

class ucAniGIFPrivate {
public:
    ucAniGIFPrivate(ControlHost& host, ControlEvents* events, TimerKey timerKey)
        : m_host(host)
        , m_events(events)
        , m_timerKey(timerKey)
    {
    }

    static const ucAniGIFPrivate& of(const ucAniGIF& control) noexcept { return *control.d; }

    ControlHost& m_host;
    ControlEvents* m_events;
    StreamBuffer m_stream;
    LoadedGif m_loaded;
    std::optional<ColorTables> m_colorTableCache;
    std::int32_t m_currentFrame = 0;
    PlayState m_action = PlayState::Stopped;
    // Wider than the 16 bits it was designed with, so that every Loops value
    // counts exactly; it never wraps.
    std::int32_t m_loopsRemaining = 0;
    std::int16_t m_minFrameDelay = kControlDefaults.minFrameDelay;
    std::int32_t m_steppedDelay = kControlDefaults.steppedDelay;
    StretchMode m_stretch = kControlDefaults.stretch;
    MirrorState m_mirror = MirrorState::fromComposed(kControlDefaults.mirrored);
    DelayMode m_delayAnimation = kControlDefaults.delayAnimation;
    std::int32_t m_offsetX = kControlDefaults.offsetX;
    std::int32_t m_offsetY = kControlDefaults.offsetY;
    std::int32_t m_solidBkgColor = kControlDefaults.solidBkgColor;
    bool m_solidBkgColorUsed = kControlDefaults.solidBkgColorUsed;
    bool m_resizing = false; // the host answers our own resize with Resize

    const TimerKey m_timerKey;
    WindowHandle m_timerWindow = 0;
    TimerProc m_callbackEntry = nullptr;
    // When the frame on screen was due, in the host's milliseconds: the next
    // is due an interval later, however late this one came. Nothing until the
    // first tick after playback starts.
    std::optional<std::uint32_t> m_frameDue;
    // Counts releases, so a tick can tell that its handler loaded or released a GIF.
    std::uint64_t m_releases = 0;
    // Expires with the control, so code that raised an event can tell
    // whether the handler destroyed it.
    std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
};

// Raises an event; false when its handler destroyed the control: the caller
// then returns at once, touching nothing of it.
template <class... Params, class... Args> bool ucAniGIF::raise(void (ControlEvents::*event)(Params...), Args... args)
{
    const std::weak_ptr<const bool> life = d->m_life;
    (d->m_events->*event)(args...);
    return !life.expired();
}

} // namespace anigif
