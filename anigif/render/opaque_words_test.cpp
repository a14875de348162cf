// 24-bit rows to opaque words, at every length around the four-pixel steps:
// a step that read or wrote past the row, or missed its tail, shows here
// (under AddressSanitizer, a read past the row's end is an error of its own).

#include "anigif/render/opaque_words.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace anigif {
namespace {

TEST(OpaqueWordsTest, EveryLengthConvertsEachPixelAndNothingElse)
{
    for (int n = 0; n <= 13; ++n) {
        SCOPED_TRACE(n);
        // Exactly the row's bytes on the heap, so a read past them is caught.
        const auto bgr = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(3 * n));
        for (int i = 0; i < 3 * n; ++i)
            bgr[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(7 * i + 1);
        std::vector<std::uint32_t> out(static_cast<std::size_t>(n) + 1, 0x12345678);
        toOpaqueWords(bgr.get(), out.data(), n);
        for (int i = 0; i < n; ++i) {
            const std::uint8_t* p = bgr.get() + 3 * i;
            EXPECT_EQ(out[static_cast<std::size_t>(i)], 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0]) << i;
        }
        EXPECT_EQ(out.back(), 0x12345678u) << "the word after the row";
    }
}

} // namespace
} // namespace anigif
