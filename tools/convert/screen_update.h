#pragma once
// What the terminal player writes to turn the art a terminal shows into the
// next frame's: only the cells that changed, each run of them after one
// cursor move, the whole between synchronized-update marks (ESC[?2026h ...
// ESC[?2026l) so a terminal that knows them shows no half-drawn frame.
// Cells past the terminal's size are left out. The design's art is a byte a
// cell with one colour; symbol art is a glyph a cell (UTF-8 on the screen)
// with a foreground and a background colour.

#include "charart/cell_art.h"
#include "charart/cell_matcher.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexmoro {

struct TerminalSize {
    std::int32_t columns = 80;
    std::int32_t rows = 24;
    friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

enum class ArtColour { Plain, Coloured };

// Symbol art: lines x columns matched cells, line by line.
struct SymbolCells {
    std::int32_t columns = 0;
    std::int32_t lines = 0;
    std::vector<charart::MatchedCell> cells;

    const charart::MatchedCell& at(std::int32_t x, std::int32_t y) const noexcept
    {
        return cells[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)];
    }
    friend bool operator==(const SymbolCells&, const SymbolCells&) = default;
};

// previous: what the screen shows, or null for a screen to clear and draw anew
// (it is also drawn anew when the art's size changed). Coloured design art
// sets each character's foreground; coloured symbol art both colours of a cell.
std::string screenUpdate(const charart::ArtCells* previous, const charart::ArtCells& next, TerminalSize size,
                         ArtColour colour);
std::string screenUpdate(const SymbolCells* previous, const SymbolCells& next, TerminalSize size, ArtColour colour);

} // namespace vexmoro
