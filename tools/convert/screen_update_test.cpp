#include "tools/convert/screen_update.h"

#include <gtest/gtest.h>

namespace vexmoro {
namespace {

charart::ArtCells art(std::int32_t columns, std::string chars, std::vector<std::int32_t> colours = {})
{
    const auto lines = static_cast<std::int32_t>(chars.size()) / columns;
    return {columns, lines, std::move(chars), std::move(colours)};
}

constexpr const char* kBegin = "\x1b[?2026h";
constexpr const char* kEnd = "\x1b[?2026l";

TEST(ScreenUpdate, WritesOnlyWhatChangedAndWholeFramesOnlyWhenItMust)
{
    const charart::ArtCells before = art(20, std::string(20, 'a') + std::string(20, 'b'));
    std::string changed = before.chars;
    changed[3] = 'X';
    changed[5] = 'Y'; // two apart: one run
    changed[19] = 'Z'; // far off: a run of its own
    struct Case { const char* name; const charart::ArtCells* previous; charart::ArtCells next; TerminalSize size; std::string update; };
    const Case cases[] = {
        {"nothing changed: an empty update", &before, before, {80, 24}, std::string(kBegin) + kEnd},
        {"first frame: cleared and drawn whole", nullptr, before, {80, 24},
         std::string(kBegin) + "\x1b[H\x1b[2J\x1b[1;1H" + std::string(20, 'a') + "\x1b[2;1H" + std::string(20, 'b') + kEnd},
        {"changed cells in two runs", &before, art(20, changed), {80, 24},
         std::string(kBegin) + "\x1b[1;4HXaY\x1b[1;20HZ" + kEnd},
        {"a new size: drawn whole", &before, art(10, std::string(10, 'c')), {80, 24},
         std::string(kBegin) + "\x1b[H\x1b[2J\x1b[1;1H" + std::string(10, 'c') + kEnd},
        {"cut to a small terminal", nullptr, before, {4, 1}, std::string(kBegin) + "\x1b[H\x1b[2J\x1b[1;1Haaaa" + kEnd},
    };
    for (const Case& c : cases)
        EXPECT_EQ(screenUpdate(c.previous, c.next, c.size, ArtColour::Plain), c.update) << c.name;
}

TEST(ScreenUpdate, ColourChangesCountExceptOnBlanksAndTheColourIsResetAtTheEnd)
{
    const charart::ArtCells before = art(3, "a b", {0x0000FF, 0x0000FF, 0x0000FF});
    const charart::ArtCells after = art(3, "a b", {0x0000FF, 0x00FF00, 0x00FF00});
    EXPECT_EQ(screenUpdate(&before, after, {80, 24}, ArtColour::Coloured),
              std::string(kBegin) + "\x1b[1;3H\x1b[38;2;0;255;0mb\x1b[0m" + kEnd)
        << "the blank's new colour shows nothing: only b is written";
    EXPECT_EQ(screenUpdate(&before, after, {80, 24}, ArtColour::Plain), std::string(kBegin) + kEnd);
}

} // namespace
} // namespace vexmoro
