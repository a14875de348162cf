/*
 * Builds the bytes that turn the art a terminal shows into the next frame, for two kinds of cell
 * that share one template. update walks the visible cells line by line and asks a cell adapter
 * (DesignCells or MatchedCells) whether each cell changed. It grows a run of changed cells across
 * gaps of up to kGapWorthWriting unchanged ones, moves the cursor once per run, and has the
 * adapter write each cell of the run. A Pen records the last colours sent, so a colour sequence
 * goes out only when a cell's colour differs from it. A missing or differently sized previous
 * frame clears the screen and makes every cell count as changed.
 */
#include "tools/convert/screen_update.h"

#include "charart/glyph_shape.h"

#include <algorithm>

namespace vexmoro {
namespace {

// Unchanged cells between two changed ones that are cheaper to write again
// than to skip with a cursor move (ESC[r;cH takes 6 to 12 bytes).
constexpr std::int32_t kGapWorthWriting = 6;

// The colours last set; -1: the terminal's own.
struct Pen {
    // -1 before any colour is sent, so a cell's first colour differing from -1 is written; update
    // also reads these fields to decide whether the frame ends with a reset.
    std::int32_t foreground = -1;
    std::int32_t background = -1;
};

// The design's art: a character a cell, a foreground colour when coloured.
struct DesignCells {
    // A reference: the adapter must not outlive the art it wraps, which holds for the local
    // adapter built from next inside update.
    const charart::ArtCells& art;

    // Takes the art as an argument so the one accessor reads both the previous and the next frame;
    // x is not checked against the line length.
    static char at(const charart::ArtCells& a, std::int32_t x, std::int32_t y)
    {
        return a.line(y)[static_cast<std::size_t>(x)];
    }
    // A different character always counts. In Coloured mode a foreground change counts only on a
    // non-blank, so 'a',' ','b' recoloured on the blank and the b is changed at the b alone.
    bool changedFrom(const charart::ArtCells& previous, std::int32_t x, std::int32_t y, ArtColour colour) const
    {
        const char is = at(art, x, y);
        if (at(previous, x, y) != is)
            return true;
        // A blank shows no colour.
        return colour == ArtColour::Coloured && is != ' ' && previous.colour(x, y) != art.colour(x, y);
    }
    // Sends the foreground only when it differs from the pen, so a run of one colour carries a
    // single colour sequence; Plain mode writes the character alone.
    void write(std::string& out, std::int32_t x, std::int32_t y, ArtColour colour, Pen& pen) const
    {
        if (colour == ArtColour::Coloured && art.colour(x, y) != pen.foreground) {
            pen.foreground = art.colour(x, y);
            charart::appendAnsiForeground(out, pen.foreground);
        }
        out += at(art, x, y);
    }
};

// Symbol art: a glyph a cell, both its colours when coloured.
struct MatchedCells {
    const SymbolCells& art;

    // A different glyph always counts; with colour, a background change counts on every cell and a
    // foreground change on non-blanks only.
    bool changedFrom(const SymbolCells& previous, std::int32_t x, std::int32_t y, ArtColour colour) const
    {
        const charart::MatchedCell& was = previous.at(x, y);
        const charart::MatchedCell& is = art.at(x, y);
        if (was.glyph != is.glyph)
            return true;
        // A blank shows only its background.
        return colour == ArtColour::Coloured
               && (was.background != is.background || (is.glyph != U' ' && was.foreground != is.foreground));
    }
    // A blank leaves the pen's foreground as it was, so the glyph after it sends a foreground only
    // if that differs from the last one actually sent.
    void write(std::string& out, std::int32_t x, std::int32_t y, ArtColour colour, Pen& pen) const
    {
        const charart::MatchedCell& cell = art.at(x, y);
        if (colour == ArtColour::Coloured) {
            if (cell.glyph != U' ' && cell.foreground != pen.foreground) {
                pen.foreground = cell.foreground;
                charart::appendAnsiForeground(out, pen.foreground);
            }
            if (cell.background != pen.background) {
                pen.background = cell.background;
                charart::appendAnsiBackground(out, pen.background);
            }
        }
        // A glyph may be several bytes in UTF-8, yet each still moves x by one cell, so runs and
        // clipping count cells, not bytes.
        charart::appendUtf8(out, cell.glyph);
    }
};

// Converts 0-based x, y to the 1-based ESC[row;colH: x=3, y=0 gives ESC[1;4H.
void moveTo(std::string& out, std::int32_t x, std::int32_t y)
{
    out += "\x1b[" + std::to_string(y + 1) + ';' + std::to_string(x + 1) + 'H';
}

template <class Cells, class Art>
std::string update(const Art* previous, const Art& next, TerminalSize size, ArtColour colour)
{
    const Cells cells{next};
    // Every path appends the closing mark, so even a frame with no changes is the two marks alone.
    std::string out = "\x1b[?2026h";
    // A frame of another size is dropped rather than compared, since its cells sit at other
    // indexes.
    if (previous && (previous->columns != next.columns || previous->lines != next.lines))
        previous = nullptr;
    // Homes the cursor and clears the screen; changed then reports every cell.
    if (!previous)
        out += "\x1b[H\x1b[2J";
    const auto changed = [&](std::int32_t x, std::int32_t y) {
        return !previous || cells.changedFrom(*previous, x, y, colour);
    };
    // Cells beyond the terminal are never compared or written.
    const std::int32_t columns = std::min(next.columns, size.columns);
    const std::int32_t lines = std::min(next.lines, size.rows);
    Pen pen;
    for (std::int32_t y = 0; y < lines; ++y) {
        std::int32_t x = 0;
        while (x < columns) {
            if (!changed(x, y)) {
                ++x;
                continue;
            }
            // A run: changed cells, with short gaps of unchanged ones written again.
            std::int32_t end = x + 1;
            // Scans on from a changed cell, moving end past each further changed cell and counting
            // unchanged ones since the last. The scan stops after seven unchanged cells in a row.
            // Changes at 3 and 5 of 20 columns: probe 5 sets end to 6, probes 6 to 12 push gap to
            // 7, so cells 3..5 become one run and 19 gets a run of its own.
            for (std::int32_t gap = 0, probe = end; probe < columns && gap <= kGapWorthWriting; ++probe) {
                if (changed(probe, y)) {
                    end = probe + 1;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            moveTo(out, x, y);
            // Leaves x at end, so the unchanged cells the scan passed after the run are checked
            // again by the outer loop.
            for (; x < end; ++x)
                cells.write(out, x, y, colour, pen);
        }
    }
    // Resets only if a colour was sent; Plain mode never sets the pen, so it adds nothing.
    if (pen.foreground != -1 || pen.background != -1)
        out += "\x1b[0m";
    out += "\x1b[?2026l";
    return out;
}

} // namespace

std::string screenUpdate(const charart::ArtCells* previous, const charart::ArtCells& next, TerminalSize size,
                         ArtColour colour)
{
    return update<DesignCells>(previous, next, size, colour);
}

std::string screenUpdate(const SymbolCells* previous, const SymbolCells& next, TerminalSize size, ArtColour colour)
{
    return update<MatchedCells>(previous, next, size, colour);
}

} // namespace vexmoro
