#include "tools/convert/screen_update.h"

#include <algorithm>

namespace vexmoro {
namespace {

// Unchanged cells between two changed ones that are cheaper to write again
// than to skip with a cursor move (ESC[r;cH takes 6 to 12 bytes).
constexpr std::int32_t kGapWorthWriting = 6;

bool changed(const charart::ArtCells* previous, const charart::ArtCells& next, std::int32_t x, std::int32_t y,
             ArtColour colour)
{
    if (!previous)
        return true;
    const char was = previous->line(y)[static_cast<std::size_t>(x)];
    const char is = next.line(y)[static_cast<std::size_t>(x)];
    if (was != is)
        return true;
    // A blank shows no colour.
    return colour == ArtColour::Coloured && is != ' ' && previous->colour(x, y) != next.colour(x, y);
}

void moveTo(std::string& out, std::int32_t x, std::int32_t y)
{
    out += "\x1b[" + std::to_string(y + 1) + ';' + std::to_string(x + 1) + 'H';
}

} // namespace

std::string screenUpdate(const charart::ArtCells* previous, const charart::ArtCells& next, TerminalSize size,
                         ArtColour colour)
{
    std::string out = "\x1b[?2026h";
    if (previous && (previous->columns != next.columns || previous->lines != next.lines))
        previous = nullptr;
    if (!previous)
        out += "\x1b[H\x1b[2J";
    const std::int32_t columns = std::min(next.columns, size.columns);
    const std::int32_t lines = std::min(next.lines, size.rows);
    std::int32_t pen = -1; // the colour last set; -1: the terminal's own
    for (std::int32_t y = 0; y < lines; ++y) {
        std::int32_t x = 0;
        while (x < columns) {
            if (!changed(previous, next, x, y, colour)) {
                ++x;
                continue;
            }
            // A run: changed cells, with short gaps of unchanged ones written again.
            std::int32_t end = x + 1;
            for (std::int32_t gap = 0, probe = end; probe < columns && gap <= kGapWorthWriting; ++probe) {
                if (changed(previous, next, probe, y, colour)) {
                    end = probe + 1;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            moveTo(out, x, y);
            for (; x < end; ++x) {
                if (colour == ArtColour::Coloured && next.colour(x, y) != pen) {
                    pen = next.colour(x, y);
                    charart::appendAnsiForeground(out, pen);
                }
                out += next.line(y)[static_cast<std::size_t>(x)];
            }
        }
    }
    if (pen != -1)
        out += "\x1b[0m";
    out += "\x1b[?2026l";
    return out;
}

} // namespace vexmoro
