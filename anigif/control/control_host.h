#pragma once
// Everything ucAniGIF asks of the window that embeds it. The platform
// implements it as a Qt widget; MemoryHost implements it off-screen for the
// tests and the command-line tools.

#include <cstdint>

namespace anigif {

class Surface;

struct ClientSize {
    std::int32_t width = 0; // pixels
    std::int32_t height = 0;
};

class ControlHost {
public:
    virtual ~ControlHost() = default;

    // True while the host program runs, false while the host is being edited.
    // Asked every time; the answer may change.
    virtual bool userMode() const = 0;
    // Repaints the control now: clears its client area to the background
    // colour and calls the control's Paint before returning.
    virtual void refresh() = 0;
    virtual ClientSize clientSize() const = 0;
    // Gives the control a new client size; the host answers with the
    // control's Resize, as a real host does.
    virtual void resizeClient(ClientSize size) = 0;
    // A system colour by its index, as 0x00BBGGRR.
    virtual std::int32_t systemColor(std::int32_t index) const = 0;
};

} // namespace anigif
