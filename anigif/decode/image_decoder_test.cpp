#include "anigif/decode/image_decoder.h"

#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

using test::Bytes;

constexpr std::uint8_t kUntouched = 0xEE;
constexpr std::int32_t kWidth = 37;
constexpr std::int32_t kHeight = 21;

// One image block of kWidth x kHeight: descriptor, no local table, data.
Bytes imageBlock(const Bytes& indices, bool interlaced)
{
    test::GifWriter gif;
    gif.descriptor(0, 0, kWidth, kHeight, interlaced ? 0x40 : 0);
    gif.raw(test::imageData(interlaced ? test::interlacedOrder(indices, kWidth, kHeight) : indices, 8));
    return gif.bytes();
}

// A frame is decoded whole and its rows put where the target says: straight
// into rows that follow each other, or through a frame of scratch into rows
// with a gap between them, bottom-up rows and interlaced ones. Every index
// lands in its place and nothing outside the frame's rows is written.
TEST(DecodeImageBlock, PutsEveryRowInPlaceWhateverTheTargetsLayout)
{
    struct Case {
        const char* name;
        std::size_t margin;
        bool bottomUp;
        bool interlaced;
    };
    const Case cases[] = {
        {"rows one after another", 0, false, false},           {"rows with a gap between them", 11, false, false},
        {"bottom-up rows, as on the strip", 11, true, false},  {"bottom-up rows one after another", 0, true, false},
        {"interlaced rows one after another", 0, false, true}, {"interlaced bottom-up rows", 5, true, true},
    };
    const Bytes indices = test::runIndices(kWidth * kHeight, 16, 3);
    for (const Case& c : cases) {
        const Bytes block = imageBlock(indices, c.interlaced);
        const std::size_t stride = kWidth + c.margin;
        Bytes pixels(stride * kHeight + c.margin, kUntouched);
        const std::size_t topLeft = c.bottomUp ? (kHeight - 1) * stride + c.margin : c.margin;
        const auto signedStride = static_cast<std::ptrdiff_t>(stride);
        const IndexTarget target{pixels, topLeft, c.bottomUp ? -signedStride : signedStride, kWidth, kHeight};
        EXPECT_EQ(decodeImageBlock(block, target), DecodeStatus::Complete) << c.name;

        Bytes expected(pixels.size(), kUntouched);
        for (std::int32_t y = 0; y < kHeight; ++y)
            std::copy_n(indices.begin() + y * kWidth, kWidth,
                        expected.begin() + static_cast<std::ptrdiff_t>(topLeft) + y * target.stride);
        EXPECT_TRUE(pixels == expected) << c.name;
    }
}

} // namespace
} // namespace anigif
