/*
 * Tests for the art cells and their writers. They check that an inverted pixel source turns each
 * grey over exactly and that artCells on the export grid repeats exportText. On the fitted grid it
 * must give the part of the export inside the picture, with one mean colour per cell. The inverted
 * shade must swap light and dark but keep the colours. The ArtWriters fixture shares one two-line
 * art, so the ANSI and HTML writers can be compared on the same runs of colour.
 */
#include "charart/cell_art.h"

#include "charart/export_text.h"
#include "charart/test_pixels.h"

#include <gtest/gtest.h>

#include <regex>

namespace charart {
namespace {

// Removes every ESC [ ... m sequence.
std::string withoutSequences(const std::string& text)
{
    // The pattern matches ESC [ followed by digits and semicolons up to m, which covers every
    // colour and reset sequence artAnsi writes below.
    return std::regex_replace(text, std::regex("\x1b\\[[0-9;]*m"), "");
}

TEST(InvertedPixels, TurnsBrightnessOverExactly)
{
    // Brightness depends on the sum of the channels only: one colour for every sum.
    for (std::int32_t sum = 0; sum <= 765; ++sum) {
        // Red fills first, then green, then blue: sum 300 gives 255, 45, 0 and sum 765 gives
        // white, so each of the 766 sums is tried once.
        const std::int32_t r = std::min(sum, 255);
        const std::int32_t g = std::min(sum - r, 255);
        const std::int32_t b = sum - r - g;
        // The colour is laid out as 0x00BBGGRR, with red in the low byte.
        const std::int32_t colour = r | (g << 8) | (b << 16);
        TestPixels p = TestPixels::filled(1, 1, colour);
        const InvertedPixels<TestPixels> inverted{p};
        EXPECT_EQ(ColorToGray(inverted.pixel(0, 0)), 255 - ColorToGray(colour)) << sum;
        // x = 1 lies past the 1 x 1 picture.
        EXPECT_EQ(inverted.pixel(1, 0), kMissingPixel) << "outside stays outside";
    }
}

TEST(ArtCells, ExportGridGivesTheExportAndTheFittedGridStaysInside)
{
    TestPixels p = TestPixels::filled(5, 3, 0);
    // Pixel i sits at column i % 5 and row i / 5 and is grey i * 17, so the greys run from 0 to
    // 238 with no two alike.
    for (std::int32_t i = 0; i < 15; ++i)
        p.set(i % 5, i / 5, TestPixels::grey(i * 17));
    const ArtCells onExport = artCells(p, exportGrid(5, 3, 1), Shade::Normal, CellColours::None);
    EXPECT_EQ(artText(onExport, "\r\n"), exportText(p, 5, 3, 1));
    EXPECT_TRUE(onExport.colours.empty());

    const ArtCells fitted = artCells(p, fittedGrid(5, 3), Shade::Normal, CellColours::Mean);
    EXPECT_EQ(fitted.columns, 5);
    EXPECT_EQ(fitted.lines, 2);
    const std::string exported = exportText(p, 5, 3, 1);
    // Each exported line is 5 characters, a trailing space and CR LF, 8 bytes in all, so substr(8,
    // 5) is the second line without its extra column.
    EXPECT_EQ(artText(fitted, "\n"), exported.substr(0, 5) + "\n" + exported.substr(8, 5) + "\n")
        << "the export without its column and line outside";
    // Five columns by two lines give ten colours.
    ASSERT_EQ(fitted.colours.size(), 10u);
    // Cell (1, 0) takes column 1 of rows 0 and 1, which are pixels i = 1 and i = 6.
    EXPECT_EQ(fitted.colour(1, 0), averageColour(TestPixels::grey(17), TestPixels::grey(6 * 17)));
    // Cell (1, 1) starts at row 2 (i = 11); row 3 lies outside the picture.
    EXPECT_EQ(fitted.colour(1, 1), averageColour(TestPixels::grey(11 * 17), kMissingPixel))
        << "the last odd row reads a missing pixel below";
}

TEST(ArtCells, InvertedShadeSwapsLightAndDarkButKeepsColours)
{
    struct Case {
        const char* name;
        std::int32_t colour;
        std::string text;
    };
    const Case cases[] = {
        {"white becomes the densest", 0xFFFFFF, "&&\n"},
        {"black becomes blank", 0x000000, "  \n"},
    };
    for (const Case& c : cases) {
        const TestPixels p = TestPixels::filled(2, 2, c.colour);
        const ArtCells art = artCells(p, fittedGrid(2, 2), Shade::Inverted, CellColours::Mean);
        EXPECT_EQ(artText(art, "\n"), c.text) << c.name;
        EXPECT_EQ(art.colours, std::vector<std::int32_t>(2, c.colour)) << c.name;
    }
}

class ArtWriters : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two lines of three: a run of one colour across the line end, and the
        // characters an HTML page must escape.
        m_art.columns = 3;
        m_art.lines = 2;
        // The six characters split three to a line: & < " on the first line and > ' ` on the
        // second.
        m_art.chars = "&<\">'`";
        // With red in the low byte, these are two red cells, then a green run that crosses the
        // line end, then 0x102030, which is red 48, green 32, blue 16.
        m_art.colours = {0x0000FF, 0x0000FF, 0x00FF00, 0x00FF00, 0x102030, 0x102030};
    }
    ArtCells m_art;
};

TEST_F(ArtWriters, AnsiColoursEachRunAndResetsAtEveryLineEnd)
{
    const std::string ansi = artAnsi(m_art);
    // The reset at the line end makes the green run open again on the second line.
    EXPECT_EQ(ansi, "\x1b[38;2;255;0;0m&<\x1b[38;2;0;255;0m\"\x1b[0m\n"
                    "\x1b[38;2;0;255;0m>\x1b[38;2;48;32;16m'`\x1b[0m\n");
    // Stripped of its sequences, the ANSI text must equal the plain text.
    EXPECT_EQ(withoutSequences(ansi), artText(m_art, "\n"));
}

TEST_F(ArtWriters, HtmlEscapesTheTextAndMergesRunsAcrossLines)
{
    const std::string page = artHtml(m_art, "a<b", PageBackground::White);
    // rfind at position 0 checks that the page starts with the doctype.
    EXPECT_EQ(page.rfind("<!DOCTYPE html>\n", 0), 0u);
    EXPECT_NE(page.find("<title>a&lt;b</title>"), std::string::npos);
    // Unlike ANSI, HTML keeps the green run in one span that holds the newline.
    EXPECT_NE(page.find("<pre><span style=\"color:#ff0000\">&amp;&lt;</span>"
                        "<span style=\"color:#00ff00\">&quot;\n&gt;</span>"
                        "<span style=\"color:#302010\">'`\n</span></pre>"),
              std::string::npos)
        << page;
    EXPECT_NE(page.find("background: #fff"), std::string::npos);
    EXPECT_NE(artHtml(m_art, "", PageBackground::Black).find("background: #000"), std::string::npos);
}

} // namespace
} // namespace charart
