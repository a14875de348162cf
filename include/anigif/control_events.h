#pragma once
// The events ucAniGIF raises to its host's code: one virtual per event, in
// the order of their declaration, each doing nothing unless overridden. The
// listener belongs to the host. Frozen for the 2.x libraries, as ControlHost is.

#include <anigif/anigif_export.h>

#include <cstdint>

namespace anigif {

class ANIGIF_EXPORT ControlEvents {
public:
    virtual ~ControlEvents() = default;

    virtual void Click() {}
    // Button and Shift as the host gives them; X and Y in the host's position
    // units, rounded down.
    virtual void MouseDown(std::int16_t /*button*/, std::int16_t /*shift*/, float /*x*/, float /*y*/) {}
    virtual void MouseUp(std::int16_t /*button*/, std::int16_t /*shift*/, float /*x*/, float /*y*/) {}
    virtual void MouseMove(std::int16_t /*button*/, std::int16_t /*shift*/, float /*x*/, float /*y*/) {}
    // Playback ended by itself after the last loop.
    virtual void LoopsEnded() {}
    // A frame was drawn: after a load (frame 1), by a playback command, or by
    // the animation timer (viaTimer, with the frame that was shown until then).
    virtual void FrameChanged(std::int32_t /*frameIndex*/, bool /*viaTimer*/) {}
    // A remote read brought data that begins like a GIF whose logical screen
    // is gifWidth x gifHeight in the host's size units; setting cancel keeps
    // the GIF shown before.
    virtual void RemoteLoadComplete(float /*gifWidth*/, float /*gifHeight*/, bool& /*cancel*/) {}
    virtual void RemoteLoadFailure() {}
};

} // namespace anigif
