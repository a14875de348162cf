#pragma once
// Character art with a colour for every character, for the writers that
// colour it (an HTML page, terminal escape sequences) and for the terminal
// player. The characters come from the cell rule of cell_rule.h; the colour of a
// character is the mean of the two pixels its cell reads. Holds its own text.

#include "charart/cell_grid.h"
#include "charart/cell_rule.h"
#include "charart/resample.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace charart {

// Inverted: each channel of a pixel turned over, so its brightness becomes 255
// minus what it was (the rounding of ColorToGray is symmetric); a missing
// pixel stays missing, so places outside the picture stay blank.
enum class Shade { Normal, Inverted };
enum class CellColours { None, Mean };

template <PixelSource S> struct InvertedPixels {
    const S& source;
    std::int32_t pixel(std::int32_t x, std::int32_t y) const noexcept
    {
        const std::int32_t c = source.pixel(x, y);
        return c == kMissingPixel ? c : c ^ 0xFFFFFF;
    }
};

struct ArtCells {
    std::int32_t columns = 0;
    std::int32_t lines = 0;
    std::string chars;                 // lines x columns, line by line, no line ends
    std::vector<std::int32_t> colours; // 0x00BBGGRR per character; empty without colours

    std::string_view line(std::int32_t y) const noexcept
    {
        return std::string_view(chars).substr(static_cast<std::size_t>(y) * static_cast<std::size_t>(columns),
                                              static_cast<std::size_t>(columns));
    }
    std::int32_t colour(std::int32_t x, std::int32_t y) const noexcept
    {
        return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(x)];
    }
    friend bool operator==(const ArtCells&, const ArtCells&) = default;
};

// The grid of art exactly width characters wide: a cell for every pixel column
// and every second pixel row, none outside (unlike the export's grid).
constexpr CellGrid fittedGrid(std::int32_t width, std::int32_t height) noexcept
{
    return {0, std::int64_t{width} - 1, 1, 0, std::int64_t{height} - 1, 2};
}

template <PixelSource S> ArtCells artCells(const S& source, const CellGrid& grid, Shade shade, CellColours colours)
{
    ArtCells art;
    art.columns = static_cast<std::int32_t>(stepCount(grid.x0, grid.x1, grid.xStride));
    art.lines = static_cast<std::int32_t>(stepCount(grid.y0, grid.y1, grid.yStride));
    const std::size_t cells = static_cast<std::size_t>(art.columns) * static_cast<std::size_t>(art.lines);
    art.chars.reserve(cells);
    if (colours == CellColours::Mean)
        art.colours.reserve(cells);
    const InvertedPixels<S> inverted{source};
    for (std::int64_t y = grid.y0; y <= grid.y1 && art.columns > 0; y += grid.yStride) {
        for (std::int64_t x = grid.x0; x <= grid.x1; x += grid.xStride) {
            const auto cx = static_cast<std::int32_t>(x);
            const auto cy = static_cast<std::int32_t>(y);
            art.chars += shade == Shade::Inverted ? CellToChar(cx, cy, 1, inverted).front()
                                                  : CellToChar(cx, cy, 1, source).front();
            if (colours == CellColours::Mean) {
                const std::int32_t below = cy == INT32_MAX ? kMissingPixel : source.pixel(cx, cy + 1);
                art.colours.push_back(averageColour(source.pixel(cx, cy), below));
            }
        }
    }
    return art;
}

// The characters alone, every line ending in lineEnd.
std::string artText(const ArtCells& art, std::string_view lineEnd);

// The characters coloured with 24-bit terminal sequences (ESC[38;2;R;G;Bm)
// wherever the colour changes, a reset (ESC[0m) at each line's end, LF line ends.
std::string artAnsi(const ArtCells& art);

// A colour as a terminal's 24-bit foreground sequence (background: ESC[48;2;R;G;Bm).
std::string ansiForeground(std::int32_t colour);
void appendAnsiForeground(std::string& out, std::int32_t colour);
void appendAnsiBackground(std::string& out, std::int32_t colour);

enum class PageBackground { White, Black };

// A standalone HTML5 page: the art in a <pre> in a monospace font, each run of
// one colour in one span, the text escaped; its text is artText(art, "\n").
// title is UTF-8.
std::string artHtml(const ArtCells& art, std::string_view title, PageBackground background);

// The same writers a line at a time, for art made line by line: a picture's
// art then never has to be held whole.
void appendTextLine(std::string& out, const ArtCells& art, std::int32_t y, std::string_view lineEnd);
void appendAnsiLine(std::string& out, const ArtCells& art, std::int32_t y);

// The page of artHtml in pieces: start, every line through HtmlRuns, end.
void appendHtmlStart(std::string& out, std::string_view title, PageBackground background);
void appendHtmlEnd(std::string& out);
// The spans of one colour each; a run goes on across line ends.
class HtmlRuns {
public:
    void appendLine(std::string& out, const ArtCells& art, std::int32_t y);
    // One character (UTF-8) in its colour, on its own background colour
    // (kMissingPixel: the page's); a line ends with '\n' after its last.
    void append(std::string& out, std::string_view character, std::int32_t colour,
                std::int32_t background = kMissingPixel);
    // Closes the last run.
    void finish(std::string& out);

private:
    bool m_open = false;
    std::int32_t m_colour = 0;
    std::int32_t m_background = kMissingPixel;
};

} // namespace charart
