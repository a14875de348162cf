#pragma once
// What the terminal player writes to turn the art a terminal shows into the
// next frame's: only the cells that changed, each run of them after one
// cursor move, the whole between synchronized-update marks (ESC[?2026h ...
// ESC[?2026l) so a terminal that knows them shows no half-drawn frame.
// Cells past the terminal's size are left out.

#include "charart/cell_art.h"

#include <cstdint>
#include <string>

namespace vexmoro {

struct TerminalSize {
    std::int32_t columns = 80;
    std::int32_t rows = 24;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

enum class ArtColour { Plain, Coloured };

// previous: what the screen shows, or null for a screen to clear and draw anew
// (it is also drawn anew when the art's size changed).
std::string screenUpdate(const charart::ArtCells* previous, const charart::ArtCells& next, TerminalSize size,
                         ArtColour colour);

} // namespace vexmoro
