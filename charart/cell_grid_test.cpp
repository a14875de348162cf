/*
 * Tests the box text, the export text and their predicted lengths. They check how many lines of
 * what length each box or picture gives, that every line ends in CR LF, and that cells past the
 * picture read as missing. They also check that a box at the top of the 32-bit range ends and that
 * a step other than 1 gives no characters. The lines helper splits the text and fails a test whose
 * text does not end in CR LF.
 */
#include "charart/box_text.h"
#include "charart/export_text.h"
#include "charart/test_pixels.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace charart {
namespace {

// Splits on CR LF and checks that the text ends with one (every line has one,
// the last too, and nothing follows it).
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // Each pass finds the next CR LF from start and moves start just past it, so a text without
    // one adds nothing.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        out.push_back(text.substr(start, end - start));
    // Bytes after the last CR LF leave start short of the size.
    EXPECT_EQ(start, text.size()) << "text must end with CR LF";
    return out;
}

TEST(ConvertBoxText, DefaultPictureGives84LinesOf159)
{
    const TestPixels p = TestPixels::filled(318, 334, 0);
    // Box is x0, x1, y0, y1. Columns 0, 2, ..., 316 give 159 characters, and rows 0, 4, ..., 332
    // give 84 lines.
    const Box box{0, 317, 0, 333};
    const std::string text = convertBoxText(p, box, 1);
    const auto ls = lines(text);
    ASSERT_EQ(ls.size(), 84u);
    for (const auto& l : ls)
        EXPECT_EQ(l.size(), 159u);
    EXPECT_EQ(static_cast<std::int64_t>(text.size()), boxTextLength(box, 1));
}

TEST(ConvertBoxText, SamplesEveryFourthRowAndSecondColumn)
{
    struct Case {
        const char* name;
        Box box;
        std::size_t lineCount;
        std::size_t lineLength;
    };
    const Case cases[] = {
        {"w = 5 gives x0, x0 + 2, x0 + 4", {0, 4, 0, 3}, 1, 3}, {"h = 5 gives y0 and y0 + 4", {0, 1, 0, 4}, 2, 1},
        {"w = 0: lines of CR LF only", {0, -1, 0, 9}, 3, 0},    {"h = 0: no text at all", {0, 9, 0, -1}, 0, 0},
        {"negative size: no text", {0, -7, 0, -4}, 0, 0},
    };
    const TestPixels p = TestPixels::filled(10, 10, 0);
    for (const Case& c : cases) {
        const std::string text = convertBoxText(p, c.box, 1);
        const auto ls = lines(text);
        EXPECT_EQ(ls.size(), c.lineCount) << c.name;
        for (const auto& l : ls)
            EXPECT_EQ(l.size(), c.lineLength) << c.name;
        EXPECT_EQ(static_cast<std::int64_t>(text.size()), boxTextLength(c.box, 1)) << c.name;
    }
}

TEST(ConvertBoxText, OneRowHighBoxStillReadsTheRowBelow)
{
    TestPixels p = TestPixels::filled(2, 2, 0);
    p.set(0, 1, TestPixels::grey(255));
    // The box holds row 0 alone, yet black above white there gives T, not the character of an
    // all-black cell.
    EXPECT_EQ(convertBoxText(p, Box{0, 1, 0, 0}, 1), "T\r\n");
}

TEST(ConvertBoxText, CellsPastThePictureReadAsMissing)
{
    const TestPixels p = TestPixels::filled(2, 2, TestPixels::grey(100));
    // Column 0 has both pixels; column 2 has neither; row 4 lies wholly outside.
    EXPECT_EQ(convertBoxText(p, Box{0, 3, 0, 7}, 1), "A \r\n  \r\n");
}

// With 32-bit loop counters a box ending at INT32_MAX would wrap and never end.
TEST(ConvertBoxText, BoxAtTheTopOfTheRangeEnds)
{
    // The empty picture makes every cell missing. Columns INT32_MAX - 3 and INT32_MAX - 1 and rows
    // INT32_MAX - 4 and INT32_MAX give two lines of two spaces.
    const TestPixels p;
    const Box box{INT32_MAX - 3, INT32_MAX, INT32_MAX - 4, INT32_MAX};
    EXPECT_EQ(convertBoxText(p, box, 1), "  \r\n  \r\n");
}

TEST(ExportText, DefaultPictureGives168LinesOf319EndingInSpaces)
{
    const TestPixels p = TestPixels::filled(318, 334, 0);
    // The export samples columns 0 to 318 and rows 0, 2, ..., 334, one past each edge: 319
    // characters and 168 lines, with the outside column and line blank.
    const std::string text = exportText(p, 318, 334, 1);
    const auto ls = lines(text);
    ASSERT_EQ(ls.size(), 168u);
    for (const auto& l : ls) {
        ASSERT_EQ(l.size(), 319u);
        EXPECT_EQ(l.back(), ' ');
    }
    EXPECT_EQ(ls.back(), std::string(319, ' '));
    // Black above black gives the densest character, &.
    EXPECT_EQ(ls.front().substr(0, 318), std::string(318, '&'));
    EXPECT_EQ(static_cast<std::int64_t>(text.size()), exportTextLength(318, 334, 1));
}

TEST(ExportText, SmallPictures)
{
    struct Case {
        const char* name;
        TestPixels pixels;
        std::string expected;
    };
    const Case cases[] = {
        {"1 x 1 black: T then a space", TestPixels::filled(1, 1, 0), "T \r\n"},
        // Rows 0 and 2; row 2 has no pixels below it, so black reads as T.
        {"3 x 3 black", TestPixels::filled(3, 3, 0), "&&& \r\nTTT \r\n"},
        {"empty picture: one line of one space", TestPixels{}, " \r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exportText(c.pixels, c.pixels.width, c.pixels.height, 1), c.expected) << c.name;
}

TEST(ExportText, StepOtherThanOneGivesOnlyLineEnds)
{
    const TestPixels p = TestPixels::filled(4, 4, 0);
    EXPECT_EQ(exportText(p, 4, 4, 2), "\r\n\r\n");
    EXPECT_EQ(exportText(p, 4, 4, 0), "");
    // Neither step reads a pixel.
    EXPECT_TRUE(p.reads.empty());
}

} // namespace
} // namespace charart
