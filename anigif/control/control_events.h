#pragma once
// The events ucAniGIF raises to its host's code: one virtual per event, each
// doing nothing unless overridden. The listener belongs to the host.

#include <cstdint>

namespace anigif {

class ControlEvents {
public:
    virtual ~ControlEvents() = default;

    // A frame was drawn: after a load (frame 1), by a playback command, or by
    // the animation timer (viaTimer, with the frame that was shown until then).
    virtual void FrameChanged(std::int32_t /*frameIndex*/, bool /*viaTimer*/) {}
    // Playback ended by itself after the last loop.
    virtual void LoopsEnded() {}
};

} // namespace anigif
