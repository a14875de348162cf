/*
 * Checks screenUpdate byte for byte on hand-built frames. Plain design art covers run splitting,
 * whole redraws and clipping; coloured design art covers blanks and the closing reset. Symbol art
 * covers UTF-8 glyphs and clipping by cells, and coloured symbol art covers colour pairs. The
 * helpers art and symbols turn a column count and flat cells into a frame, and kBegin and kEnd
 * wrap each expected string.
 */
#include "tools/convert/screen_update.h"

#include <gtest/gtest.h>

namespace vexmoro {
namespace {

// The line count comes from dividing the cell count by the columns, so the count should be a
// multiple of them: 40 chars at 20 columns is two lines. The colours default to none, which the
// Plain cases use.
charart::ArtCells art(std::int32_t columns, std::string chars, std::vector<std::int32_t> colours = {})
{
    const auto lines = static_cast<std::int32_t>(chars.size()) / columns;
    return {columns, lines, std::move(chars), std::move(colours)};
}

constexpr const char* kBegin = "\x1b[?2026h";
constexpr const char* kEnd = "\x1b[?2026l";

TEST(ScreenUpdate, WritesOnlyWhatChangedAndWholeFramesOnlyWhenItMust)
{
    // Two lines of 20 cells: a row of 'a' over a row of 'b'.
    const charart::ArtCells before = art(20, std::string(20, 'a') + std::string(20, 'b'));
    // Only the first line changes, so the second line never appears in the two-run case.
    std::string changed = before.chars;
    changed[3] = 'X';
    changed[5] = 'Y';  // two apart: one run
    changed[19] = 'Z'; // far off: a run of its own
    struct Case {
        const char* name;
        const charart::ArtCells* previous;
        charart::ArtCells next;
        TerminalSize size;
        std::string update;
    };
    // In the two-run case the unchanged 'a' between X and Y is written again (a gap of one). Z
    // sits thirteen unchanged cells on and gets its own cursor move. The 10-column frame differs
    // in size from before, so it clears and redraws. The {4, 1} terminal keeps only the first four
    // cells of line one.
    const Case cases[] = {
        {"nothing changed: an empty update", &before, before, {80, 24}, std::string(kBegin) + kEnd},
        {"first frame: cleared and drawn whole",
         nullptr,
         before,
         {80, 24},
         std::string(kBegin) + "\x1b[H\x1b[2J\x1b[1;1H" + std::string(20, 'a') + "\x1b[2;1H" + std::string(20, 'b')
             + kEnd},
        {"changed cells in two runs",
         &before,
         art(20, changed),
         {80, 24},
         std::string(kBegin) + "\x1b[1;4HXaY\x1b[1;20HZ" + kEnd},
        {"a new size: drawn whole",
         &before,
         art(10, std::string(10, 'c')),
         {80, 24},
         std::string(kBegin) + "\x1b[H\x1b[2J\x1b[1;1H" + std::string(10, 'c') + kEnd},
        {"cut to a small terminal", nullptr, before, {4, 1}, std::string(kBegin) + "\x1b[H\x1b[2J\x1b[1;1Haaaa" + kEnd},
    };
    // Each case runs in Plain mode, and its name is attached to any failure.
    for (const Case& c : cases)
        EXPECT_EQ(screenUpdate(c.previous, c.next, c.size, ArtColour::Plain), c.update) << c.name;
}

TEST(ScreenUpdate, ColourChangesCountExceptOnBlanksAndTheColourIsResetAtTheEnd)
{
    // The blank and the b take a new colour in after; a stays as it was.
    const charart::ArtCells before = art(3, "a b", {0x0000FF, 0x0000FF, 0x0000FF});
    const charart::ArtCells after = art(3, "a b", {0x0000FF, 0x00FF00, 0x00FF00});
    // Only b is written, with its foreground and then a reset because the pen was set.
    EXPECT_EQ(screenUpdate(&before, after, {80, 24}, ArtColour::Coloured),
              std::string(kBegin) + "\x1b[1;3H\x1b[38;2;0;255;0mb\x1b[0m" + kEnd)
        << "the blank's new colour shows nothing: only b is written";
    // Plain mode ignores colours, so the same change writes nothing.
    EXPECT_EQ(screenUpdate(&before, after, {80, 24}, ArtColour::Plain), std::string(kBegin) + kEnd);
}

// Builds symbol art the same way as art, lines from the cell count divided by columns.
SymbolCells symbols(std::int32_t columns, std::vector<charart::MatchedCell> cells)
{
    const auto lines = static_cast<std::int32_t>(cells.size()) / columns;
    return {columns, lines, std::move(cells)};
}

// Glyphs of more than one byte in UTF-8: a left half block, a braille pattern, a full block.
constexpr const char* kLeftHalf = "\u258C";
// Each of these glyphs lies where UTF-8 uses three bytes, so a cell is three bytes on the screen.
constexpr const char* kBraille = "\u2847";
constexpr const char* kFull = "\u2588";

TEST(ScreenUpdate, SymbolArtWritesGlyphsAsUtf8CountingCellsNotBytes)
{
    // Three different glyphs in one line, to show several multi-byte glyphs written in order.
    const SymbolCells three = symbols(3, {{U'\u258C'}, {U'\u2847'}, {U'\u2588'}});
    const SymbolCells row = symbols(20, std::vector<charart::MatchedCell>(20, {U'\u258C'}));
    SymbolCells changed = row;
    // Cell 15 changes alone, so the expected cursor move is ESC[1;16H.
    changed.cells[15].glyph = U'\u2588';
    SymbolCells recoloured = row; // monochrome: colours are not drawn, so they never count
    recoloured.cells[2].foreground = 0x00FF00;
    struct Case {
        const char* name;
        const SymbolCells* previous;
        SymbolCells next;
        TerminalSize size;
        std::string update;
    };
    // The {2, 1} terminal keeps two glyphs, six bytes: the cut falls by cells, not by bytes.
    const Case cases[] = {
        {"first frame: cleared and drawn whole",
         nullptr,
         three,
         {80, 24},
         std::string(kBegin) + "\x1b[H\x1b[2J\x1b[1;1H" + kLeftHalf + kBraille + kFull + kEnd},
        {"one glyph changed: that cell alone",
         &row,
         changed,
         {80, 24},
         std::string(kBegin) + "\x1b[1;16H" + kFull + kEnd},
        {"nothing changed: an empty update", &row, row, {80, 24}, std::string(kBegin) + kEnd},
        {"a colour changed in monochrome: nothing to write", &row, recoloured, {80, 24}, std::string(kBegin) + kEnd},
        {"cut to a small terminal by cells",
         nullptr,
         three,
         {2, 1},
         std::string(kBegin) + "\x1b[H\x1b[2J\x1b[1;1H" + kLeftHalf + kBraille + kEnd},
    };
    // Plain mode throughout, so the recoloured case must produce no output.
    for (const Case& c : cases)
        EXPECT_EQ(screenUpdate(c.previous, c.next, c.size, ArtColour::Plain), c.update) << c.name;
}

TEST(ScreenUpdate, ColourPairsSetBothColoursAndOnlyTheirChangesCount)
{
    // Named by the sequences they produce below: 0x0000FF is sent as 38;2;255;0;0.
    constexpr std::int32_t red = 0x0000FF, green = 0x00FF00, blue = 0xFF0000;
    // Two half blocks and a blank, all with the one colour pair, so the first frame shows the pen
    // carrying over.
    const SymbolCells before = symbols(3, {{U'\u258C', red, blue}, {U'\u258C', red, blue}, {U' ', red, blue}});
    // Copies before and swaps one cell, so each case differs from before in just that cell.
    const auto with = [&](std::size_t cell, charart::MatchedCell now) {
        SymbolCells after = before;
        after.cells[cell] = now;
        return after;
    };
    // Foreground before background, the order MatchedCells::write sends them in.
    const std::string redOnBlue = "\x1b[38;2;255;0;0m\x1b[48;2;0;0;255m";
    struct Case {
        const char* name;
        const SymbolCells* previous;
        SymbolCells next;
        std::string update;
    };
    // The pen starts empty in every call, so a changed glyph sends both colours even when only one
    // changed. A blank sends its background alone, and a blank's foreground alone never counts as
    // a change.
    const Case cases[] = {
        {"first frame: the pair set once for a run of it, the blank taking the background alone", nullptr, before,
         std::string(kBegin) + "\x1b[H\x1b[2J\x1b[1;1H" + redOnBlue + kLeftHalf + kLeftHalf + " \x1b[0m" + kEnd},
        {"a glyph's foreground changed", &before, with(1, {U'\u258C', green, blue}),
         std::string(kBegin) + "\x1b[1;2H\x1b[38;2;0;255;0m\x1b[48;2;0;0;255m" + kLeftHalf + "\x1b[0m" + kEnd},
        {"a glyph's background changed", &before, with(0, {U'\u258C', red, green}),
         std::string(kBegin) + "\x1b[1;1H" + "\x1b[38;2;255;0;0m\x1b[48;2;0;255;0m" + kLeftHalf + "\x1b[0m" + kEnd},
        {"a blank's foreground changed: it shows nothing", &before, with(2, {U' ', green, blue}),
         std::string(kBegin) + kEnd},
        {"a blank's background changed: the background alone is set", &before, with(2, {U' ', red, green}),
         std::string(kBegin) + "\x1b[1;3H\x1b[48;2;0;255;0m \x1b[0m" + kEnd},
    };
    // All in Coloured mode on an 80 x 24 terminal, so nothing is clipped.
    for (const Case& c : cases)
        EXPECT_EQ(screenUpdate(c.previous, c.next, {80, 24}, ArtColour::Coloured), c.update) << c.name;
}

} // namespace
} // namespace vexmoro
