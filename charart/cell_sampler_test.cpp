#include "charart/cell_sampler.h"

#include "charart/symbol_art_test_support.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>

namespace charart {
namespace {

TestPixels noise(std::int32_t width, std::int32_t height)
{
    TestPixels picture = TestPixels::filled(width, height, 0);
    std::mt19937 random(7);
    for (std::int32_t y = 0; y < height; ++y)
        for (std::int32_t x = 0; x < width; ++x)
            picture.set(x, y, static_cast<std::int32_t>(random() & 0xFFFFFF));
    return picture;
}

// Streaming must not change the answer: every sample is the whole-picture
// area resize's pixel (before it is rounded to a level), whether the picture shrinks, grows or keeps its size
// and whether a source row straddles two lines of cells.
TEST(CellSampler, GivesTheWholePictureResizeLineByLine)
{
    struct Case {
        const char* name;
        std::int32_t width, height, columns, lines;
    };
    const Case cases[] = {
        {"shrinks with rows shared by two lines", 53, 47, 3, 2},
        {"grows", 5, 3, 2, 2},
        {"one pixel per sample", 16, 32, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TestPixels picture = noise(c.width, c.height);
        const RgbPicture whole =
            resampleArea(picture, c.width, c.height, c.columns * kSampleColumns, c.lines * kSampleRows);
        CellSampler sampler(c.width, c.height, c.columns, c.lines, PixelOrder::Bgr);
        std::int32_t rowsRead = 0;
        const RowReader read = rowsOf(picture, rowsRead);
        SampleLine samples;
        for (std::int32_t line = 0; line < c.lines; ++line) {
            ASSERT_TRUE(sampler.nextLine(read, samples));
            for (std::int32_t y = 0; y < kSampleRows; ++y)
                for (std::int32_t x = 0; x < samples.width(); ++x) {
                    const auto expected = static_cast<std::uint32_t>(whole.pixel(x, line * kSampleRows + y));
                    const float* rgb = samples.at(x, y);
                    // The samples are not rounded to levels: within half a level.
                    for (int channel = 0; channel < 3; ++channel)
                        ASSERT_NEAR(rgb[channel] * 255, (expected >> (8 * channel)) & 0xFF, 0.5 + 1e-3)
                            << x << "," << y << " of line " << line;
                }
        }
        EXPECT_EQ(rowsRead, c.height) << "every row read, and once";
    }
}

// The decoders give 0xAARRGGBB: red and blue must not trade places, and
// alpha must not leak into the colour.
TEST(CellSampler, ReadsTheDecodersOrder)
{
    CellSampler sampler(1, 1, 1, 1, PixelOrder::Argb);
    const RowReader read = [](std::span<std::uint32_t> row) {
        row[0] = 0x80FF4000; // red FF, green 40, blue 00
        return true;
    };
    SampleLine samples;
    ASSERT_TRUE(sampler.nextLine(read, samples));
    EXPECT_EQ(std::lround(samples.at(3, 7)[0] * 255), 0xFF);
    EXPECT_EQ(std::lround(samples.at(3, 7)[1] * 255), 0x40);
    EXPECT_EQ(std::lround(samples.at(3, 7)[2] * 255), 0x00);
}

// A picture that ends early (a truncated file) stops the art instead of
// matching a line made partly of stale rows.
TEST(CellSampler, StopsWhenTheRowsRunOut)
{
    const TestPixels picture = noise(8, 10);
    CellSampler sampler(8, 20, 1, 2, PixelOrder::Bgr);
    std::int32_t rowsRead = 0;
    const RowReader read = rowsOf(picture, rowsRead);
    SampleLine samples;
    EXPECT_TRUE(sampler.nextLine(read, samples));
    EXPECT_FALSE(sampler.nextLine(read, samples));
}

// Shapes that make no grid, and a call after the last line, serve nothing
// and read nothing, instead of dividing by zero or reading past the taps.
TEST(CellSampler, ServesNoLineBeyondItsGrid)
{
    const TestPixels picture = noise(4, 4);
    struct Case {
        const char* name;
        std::int32_t width, height, columns, lines;
    };
    const Case cases[] = {
        {"no width", 0, 4, 1, 1},
        {"no columns", 4, 4, 0, 1},
        {"negative lines", 4, 4, 1, -1},
        {"columns past counting", 4, 4, INT32_MAX / 2, 1},
    };
    for (const Case& c : cases) {
        CellSampler sampler(c.width, c.height, c.columns, c.lines, PixelOrder::Bgr);
        std::int32_t rowsRead = 0;
        SampleLine samples;
        EXPECT_FALSE(sampler.nextLine(rowsOf(picture, rowsRead), samples)) << c.name;
        EXPECT_EQ(rowsRead, 0) << c.name;
    }
    CellSampler sampler(4, 4, 1, 1, PixelOrder::Bgr);
    std::int32_t rowsRead = 0;
    SampleLine samples;
    const RowReader read = rowsOf(picture, rowsRead);
    EXPECT_TRUE(sampler.nextLine(read, samples));
    EXPECT_FALSE(sampler.nextLine(read, samples));
}

} // namespace
} // namespace charart
