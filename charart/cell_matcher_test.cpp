#include "charart/cell_matcher.h"

#include "charart/symbol_art_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace charart {
namespace {

constexpr std::int32_t kWhite = 0xFFFFFF;
constexpr std::int32_t kBlack = 0x000000;
// A cell of the test pictures: 16 x 32 pixels, two to a sample each way.
constexpr std::int32_t kCellWidth = 16;
constexpr std::int32_t kCellHeight = 32;

// One cell, with the pixels of which paint says true black on white.
template <class F> TestPixels oneCell(F paint)
{
    TestPixels picture = TestPixels::filled(kCellWidth, kCellHeight, kWhite);
    for (std::int32_t y = 0; y < kCellHeight; ++y)
        for (std::int32_t x = 0; x < kCellWidth; ++x)
            if (paint(x, y))
                picture.set(x, y, kBlack);
    return picture;
}

const TestPixels kLeftHalfDark = oneCell([](int x, int) { return x < kCellWidth / 2; });
const TestPixels kLowerQuarterDark = oneCell([](int, int y) { return y >= 3 * kCellHeight / 4; });
// Braille's dots 1, 3, 5 and 8: a checkerboard of the cell's 2 x 4 dot places.
const TestPixels kDotCheckerboard = oneCell([](int x, int y) { return (x / 8 + y / 8) % 2 == 0; });
const TestPixels kWhiteCell = TestPixels::filled(kCellWidth, kCellHeight, kWhite);
const TestPixels kBlackCell = TestPixels::filled(kCellWidth, kCellHeight, kBlack);
// The grey that asks for ink of one half on a light page.
int halfInkGrey()
{
    int best = 0;
    for (int level = 0; level < 256; ++level)
        if (std::abs(toneOfDarkness(1.0f - level / 255.0f) - 0.5f)
            < std::abs(toneOfDarkness(1.0f - best / 255.0f) - 0.5f))
            best = level;
    return best;
}
const TestPixels kGreyCell = TestPixels::filled(kCellWidth, kCellHeight, TestPixels::grey(halfInkGrey()));

std::string utf8(char32_t c)
{
    std::string s;
    appendUtf8(s, c);
    return s;
}

MatchStyle style(SymbolSet symbols, Background background = Background::Light, Shade shade = Shade::Normal,
                 Dither dither = Dither::None)
{
    return {symbols, dither, background, shade, Colouring::Monochrome};
}

// The glyph a cell whose right answer is known must get, for each symbol set
// on either page, inverted or not, with every dither (one cell has nothing
// to spread its error to, and a dither must not turn a clear shape into
// another). The ordered dither's first place lightens by most: a thin
// underline, marginal in ascii's range of ink, may then fade to a space.
TEST(CellMatcher, PicksTheGlyphWhoseShapeTheCellHas)
{
    struct Case {
        const char* name;
        const TestPixels& picture;
        MatchStyle style;
        std::u32string accepted;
        std::vector<Dither> dithers = {Dither::None, Dither::Ordered, Dither::Diffusion};
    };
    const std::vector<Dither> kNotOrdered = {Dither::None, Dither::Diffusion};
    const Case cases[] = {
        {"blocks: left half dark", kLeftHalfDark, style(SymbolSet::Blocks), U"\u258C"},
        {"blocks: on a dark page the light half is the ink", kLeftHalfDark, style(SymbolSet::Blocks, Background::Dark),
         U"\u2590"},
        {"blocks: inverted", kLeftHalfDark, style(SymbolSet::Blocks, Background::Light, Shade::Inverted), U"\u2590"},
        {"blocks: lower quarter", kLowerQuarterDark, style(SymbolSet::Blocks), U"\u2582"},
        {"blocks: white is a space", kWhiteCell, style(SymbolSet::Blocks), U" "},
        {"blocks: black is the full block", kBlackCell, style(SymbolSet::Blocks), U"\u2588"},
        {"blocks: even grey is the medium shade", kGreyCell, style(SymbolSet::Blocks), U"\u2592"},
        {"blocks: black on a dark page is a space", kBlackCell, style(SymbolSet::Blocks, Background::Dark), U" "},
        {"ascii: left half dark is an upright on the left", kLeftHalfDark, style(SymbolSet::Ascii), U"[|L"},
        {"ascii: lower quarter is an underline", kLowerQuarterDark, style(SymbolSet::Ascii), U"_", kNotOrdered},
        {"ascii: white is a space", kWhiteCell, style(SymbolSet::Ascii), U" "},
        {"ascii: black on a dark page is a space", kBlackCell, style(SymbolSet::Ascii, Background::Dark), U" "},
        {"braille: left half dark is the left column", kLeftHalfDark, style(SymbolSet::Braille), U"\u2847"},
        {"braille: on a dark page the right column", kLeftHalfDark, style(SymbolSet::Braille, Background::Dark),
         U"\u28B8"},
        {"braille: checkerboard dots", kDotCheckerboard, style(SymbolSet::Braille), U"\u2895"},
        {"braille: white is blank", kWhiteCell, style(SymbolSet::Braille), U"\u2800"},
        {"braille: black is every dot", kBlackCell, style(SymbolSet::Braille), U"\u28FF"},
    };
    for (const Case& c : cases) {
        for (Dither dither : c.dithers) {
            MatchStyle s = c.style;
            s.dither = dither;
            const std::vector<MatchedCell> cells = symbolArt(c.picture, 1, 1, s);
            ASSERT_EQ(cells.size(), 1u);
            EXPECT_NE(c.accepted.find(cells[0].glyph), std::u32string::npos)
                << c.name << " with dither " << static_cast<int>(dither) << ": got " << utf8(cells[0].glyph);
        }
    }
}

// Mean ink of a glyph, 0..1.
float meanInk(const std::vector<GlyphShape>& shapes, char32_t glyph)
{
    for (const GlyphShape& shape : shapes)
        if (shape.codePoint == glyph) {
            float sum = 0;
            for (float v : shape.coverage)
                sum += v;
            return sum / kSamplesPerCell;
        }
    ADD_FAILURE() << "no glyph " << utf8(glyph);
    return 0;
}

// Even cells are told apart by coverage alone: the darker the cell, the more
// ink its glyph has, from a space up to the densest glyph.
TEST(CellMatcher, EvenCellsTakeInkByTheirDarkness)
{
    const std::vector<GlyphShape> blocks = blockShapes();
    for (SymbolSet symbols : {SymbolSet::Ascii, SymbolSet::Blocks}) {
        const std::vector<GlyphShape>& shapes = symbols == SymbolSet::Ascii ? dejaVuShapes() : blocks;
        float previous = -1;
        for (int level = 255; level >= 0; level -= 15) {
            const TestPixels picture = TestPixels::filled(kCellWidth, kCellHeight, TestPixels::grey(level));
            const char32_t glyph = symbolArt(picture, 1, 1, style(symbols))[0].glyph;
            const float ink = meanInk(shapes, glyph);
            EXPECT_GE(ink, previous) << "grey " << level << " took " << utf8(glyph);
            previous = ink;
        }
        float densest = 0;
        for (const GlyphShape& shape : shapes)
            densest = std::max(densest, meanInk(shapes, shape.codePoint));
        EXPECT_GT(previous, 0.6f * densest) << "black takes a dense glyph";
    }
}

// Mean ink of the glyphs of an even grey area of 16 x 8 cells, by dither:
// none rounds every cell the same way, the dithers mix glyphs so the area
// comes out near its own grey (error diffusion keeps the mean).
TEST(CellMatcher, DitherSpreadsWhatOneGlyphCannotShow)
{
    constexpr std::int32_t columns = 16, lines = 8;
    // Grey 141 asks for ink about 0.3, between the light shade's 0.25 and the medium's 0.5.
    const TestPixels picture = TestPixels::filled(columns * kCellWidth, lines * kCellHeight, TestPixels::grey(141));
    const float wanted = toneOfDarkness(1.0f - 141.0f / 255.0f);
    ASSERT_GT(wanted, 0.26f);
    ASSERT_LT(wanted, 0.34f);
    const std::vector<GlyphShape> blocks = blockShapes();
    auto brailleInk = [](char32_t glyph) { return static_cast<float>(std::popcount(glyph - 0x2800u)) / 8; };
    struct Case {
        const char* name;
        SymbolSet symbols;
        Dither dither;
        float lo, hi;
    };
    const Case cases[] = {
        {"blocks, none: all light shade", SymbolSet::Blocks, Dither::None, 0.25f, 0.25f},
        {"blocks, ordered", SymbolSet::Blocks, Dither::Ordered, 0.26f, 0.40f},
        {"blocks, diffusion keeps the mean", SymbolSet::Blocks, Dither::Diffusion, wanted - 0.02f, wanted + 0.02f},
        {"braille, none: no dots", SymbolSet::Braille, Dither::None, 0.0f, 0.0f},
        {"braille, ordered", SymbolSet::Braille, Dither::Ordered, wanted - 0.07f, wanted + 0.07f},
        {"braille, diffusion keeps the mean", SymbolSet::Braille, Dither::Diffusion, wanted - 0.02f, wanted + 0.02f},
    };
    for (const Case& c : cases) {
        const std::vector<MatchedCell> cells =
            symbolArt(picture, columns, lines, style(c.symbols, Background::Light, Shade::Normal, c.dither));
        float sum = 0;
        for (const MatchedCell& cell : cells)
            sum += c.symbols == SymbolSet::Braille ? brailleInk(cell.glyph) : meanInk(blocks, cell.glyph);
        const float mean = sum / static_cast<float>(cells.size());
        EXPECT_GE(mean, c.lo - 1e-4f) << c.name;
        EXPECT_LE(mean, c.hi + 1e-4f) << c.name;
    }
}

// With a colour pair a cell of two colours in a shape the set has comes back
// exactly: the glyph splits it and the pair is its two colours.
TEST(CellMatcher, PairReproducesATwoColourCell)
{
    constexpr std::int32_t red = 0x0000FF, blue = 0xFF0000;
    TestPixels picture = TestPixels::filled(kCellWidth, kCellHeight, blue);
    for (std::int32_t y = 0; y < kCellHeight / 2; ++y)
        for (std::int32_t x = 0; x < kCellWidth; ++x)
            picture.set(x, y, red);
    constexpr std::int32_t cyan = red ^ 0xFFFFFF, yellow = blue ^ 0xFFFFFF;
    struct Case {
        const char* name;
        SymbolSet symbols;
        Background background;
        Shade shade;
        std::u32string glyphs;
        std::int32_t upper, lower;
    };
    const Case cases[] = {
        {"blocks, light page", SymbolSet::Blocks, Background::Light, Shade::Normal, U"\u2580\u2584", red, blue},
        {"blocks, dark page", SymbolSet::Blocks, Background::Dark, Shade::Normal, U"\u2580\u2584", red, blue},
        {"blocks, inverted", SymbolSet::Blocks, Background::Light, Shade::Inverted, U"\u2580\u2584", cyan, yellow},
        {"braille", SymbolSet::Braille, Background::Light, Shade::Normal, U"\u281B\u28E4", red, blue},
    };
    for (const Case& c : cases) {
        MatchStyle s = style(c.symbols, c.background, c.shade);
        s.colouring = Colouring::Pair;
        const MatchedCell cell = symbolArt(picture, 1, 1, s)[0];
        ASSERT_NE(c.glyphs.find(cell.glyph), std::u32string::npos) << c.name << ": got " << utf8(cell.glyph);
        const bool upperInked = cell.glyph == U'\u2580' || cell.glyph == U'\u281B';
        EXPECT_EQ(cell.foreground, upperInked ? c.upper : c.lower) << c.name;
        EXPECT_EQ(cell.background, upperInked ? c.lower : c.upper) << c.name;
    }
}

// An even cell in pair colours is its own colour, whatever glyph stands in it.
TEST(CellMatcher, PairOfAnEvenCellIsItsColour)
{
    const TestPixels picture = TestPixels::filled(kCellWidth, kCellHeight, 0x336699);
    for (SymbolSet symbols : {SymbolSet::Ascii, SymbolSet::Blocks, SymbolSet::Braille}) {
        MatchStyle s = style(symbols);
        s.colouring = Colouring::Pair;
        const MatchedCell cell = symbolArt(picture, 1, 1, s)[0];
        EXPECT_EQ(cell.background, 0x336699) << static_cast<int>(symbols);
        EXPECT_EQ(cell.foreground, 0x336699) << static_cast<int>(symbols);
    }
}

// A matcher asked for shapes it has none of, or handed a line of another
// width, must not read or write past anything (the sanitizer build checks).
TEST(CellMatcher, SurvivesACallersSlip)
{
    const TestPixels picture = TestPixels::filled(2 * kCellWidth, kCellHeight, kBlack);
    for (SymbolSet symbols : {SymbolSet::Design, SymbolSet::Ascii}) {
        CellMatcher matcher(style(symbols), {}, 2);
        CellSampler sampler(picture.width, picture.height, 2, 1, PixelOrder::Bgr);
        std::int32_t rowsRead = 0;
        SampleLine samples;
        ASSERT_TRUE(sampler.nextLine(rowsOf(picture, rowsRead), samples));
        std::vector<MatchedCell> cells(2, MatchedCell{U'x', 1, 2});
        matcher.matchLine(samples, cells);
        EXPECT_EQ(cells[0].glyph, U' ') << "no glyph to draw with: blank";
        std::vector<MatchedCell> tooFew(1, MatchedCell{U'x', 1, 2});
        matcher.matchLine(samples, tooFew);
        EXPECT_EQ(tooFew[0].glyph, U'x');
        CellMatcher wider(style(SymbolSet::Blocks), {}, 3);
        std::vector<MatchedCell> three(3, MatchedCell{U'x', 1, 2});
        wider.matchLine(samples, three);
        EXPECT_EQ(three[0].glyph, U'x');
    }
}

TEST(ArtStyle, NamesOnTheCommandLine)
{
    EXPECT_EQ(symbolSetNamed("braille"), SymbolSet::Braille);
    EXPECT_EQ(symbolSetNamed("design"), SymbolSet::Design);
    EXPECT_EQ(symbolSetNamed("Blocks"), std::nullopt);
    EXPECT_EQ(ditherNamed("diffusion"), Dither::Diffusion);
    EXPECT_EQ(ditherNamed(""), std::nullopt);
    EXPECT_EQ(backgroundNamed("dark"), Background::Dark);
    EXPECT_EQ(backgroundNamed("black"), std::nullopt);
}

} // namespace
} // namespace charart
