#include "anigif/decode/lzw_frame_decoder.h"

#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace anigif {
namespace {

using test::Bytes;

Bytes periodic(std::size_t n, const Bytes& period)
{
    Bytes out(n);
    for (std::size_t i = 0; i < n; ++i)
        out[i] = period[i % period.size()];
    return out;
}

// Strings are stored a word or a block at a time, with slack after them; near
// the end of the output that slack would land past it. Cut the output at
// every index: each string must end exactly there, every index before it
// right (the sanitizers watch the bytes after it).
TEST(LzwFrameDecoder, OutputEndingInsideAnyStringKeepsEveryIndexBeforeIt)
{
    struct Case {
        const char* name;
        Bytes indices;
        int minCodeSize;
    };
    const Case cases[] = {
        {"noise: strings of a few bytes", test::noiseIndices(1500, 256, 1), 8},
        {"runs of four values", test::runIndices(1500, 4, 2), 2},
        // "KwKwK" strings whose last byte differs from the one before it.
        {"a three-value period", periodic(1500, {1, 2, 3}), 2},
        {"one long run: strings of hundreds of bytes", Bytes(40000, 5), 3},
    };
    for (const Case& c : cases) {
        const Bytes data = test::imageData(c.indices, c.minCodeSize);
        const auto subBlocks = std::span(data).subspan(1);
        const std::size_t total = c.indices.size();
        for (std::size_t n = 1; n <= total; n = n < 1500 || n >= total - 400 ? n + 1 : total - 400) {
            Bytes out(n); // exactly n: a byte written past it is a heap overflow
            ASSERT_EQ(decodeLzwFrame(subBlocks, c.minCodeSize, out), LzwStatus::Running) << c.name << ", " << n;
            ASSERT_TRUE(std::equal(out.begin(), out.end(), c.indices.begin())) << c.name << ", " << n;
        }
    }
}

// A code naming the entry being made copies its string from the previous
// one, which ends where the copy begins: the copy's last byte is not there
// yet when it is read. Periods make such strings of every length.
TEST(LzwFrameDecoder, StringsNamingTheEntryBeingMadeEndInTheirFirstByte)
{
    for (const auto& period :
         {Bytes{1, 2}, Bytes{3, 1, 2}, Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9}, Bytes{0, 7, 7, 7, 7, 7, 7, 7, 7, 1}}) {
        const Bytes indices = periodic(200000, period);
        const Bytes data = test::imageData(indices, 4, {.fullTable = FullTable::Keep});
        Bytes out(indices.size());
        EXPECT_EQ(decodeLzwFrame(std::span(data).subspan(1), 4, out), LzwStatus::Running);
        EXPECT_TRUE(out == indices) << "period of " << period.size();
    }
}

} // namespace
} // namespace anigif
