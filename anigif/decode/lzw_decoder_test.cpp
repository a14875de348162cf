/*
 * Checks the row-by-row LzwDecoder and the whole-frame decodeLzwFrame against the same code
 * streams. The streams are data from the test encoder across code sizes, sub-block sizes and table
 * policies, plus hand-packed streams with malformed codes, cut bytes, unusable minimum code sizes
 * and literals wider than a byte. decode and decodeWhole turn each decoder's output into the same
 * Decoded record, so every expectation is checked on both decoders.
 */
#include "anigif/decode/lzw_decoder.h"
#include "anigif/decode/lzw_frame_decoder.h"

#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

using test::Bytes;

// Codes of the given widths, least significant bit first, in one sub-block.
Bytes packCodes(std::initializer_list<std::pair<unsigned, unsigned>> codes)
{
    Bytes data;
    CodePacker packer(data, 255);
    for (const auto& [code, width] : codes)
        packer.PutCode(code, width);
    packer.flush();
    // Appends the block terminator after the packed sub-block.
    data.push_back(0);
    return data;
}

struct Decoded {
    Bytes out;
    bool complete;
    LzwStatus status;
};

// Decodes n indices, asking for them `chunk` at a time as rows would.
Decoded decode(std::span<const std::uint8_t> subBlocks, int minCodeSize, std::size_t n, std::size_t chunk = SIZE_MAX)
{
    LzwDecoder lzw(subBlocks, minCodeSize);
    // 0xEE marks indices that no call wrote. fill writes zeros past the data, so any 0xEE left
    // over would mean a missed index.
    Decoded d{Bytes(n, 0xEE), true, LzwStatus::Running};
    // With n = 10 and chunk = 4 the spans are 4, 4 and 2, while the default SIZE_MAX asks for all
    // n at once. fill sits before the &&, so one short span never skips the later calls.
    for (std::size_t at = 0; at < n; at += std::min(chunk, n - at))
        d.complete = lzw.fill(std::span(d.out).subspan(at, std::min(chunk, n - at))) && d.complete;
    d.status = lzw.status();
    return d;
}

// Decodes n indices in one call of the whole-frame decoder.
Decoded decodeWhole(std::span<const std::uint8_t> subBlocks, int minCodeSize, std::size_t n)
{
    Decoded d{Bytes(n, 0xEE), true, LzwStatus::Running};
    d.status = decodeLzwFrame(subBlocks, minCodeSize, d.out);
    // The whole-frame decoder reports Running only when the data filled the whole output.
    d.complete = d.status == LzwStatus::Running;
    return d;
}

// Every test below holds for both decoders: rows and whole frames must give
// the same indices and end in the same status.
TEST(LzwDecoder, DecodesWhatTheEncoderWroteForEveryCodeSizeAndSplit)
{
    struct Case {
        const char* name;
        Bytes indices;
        int minCodeSize;
        test::LzwOptions options;
        std::size_t chunk;
    };
    const Case cases[] = {
        {"1-bit noise", test::noiseIndices(5000, 2, 1), 1, {}, 97},
        {"2-bit noise", test::noiseIndices(5000, 4, 2), 2, {}, 5000},
        {"3-bit runs in 1-byte sub-blocks", test::runIndices(6000, 8, 3), 3, {.subBlockSize = 1}, 13},
        {"4-bit runs, one index per call", test::runIndices(3000, 16, 4), 4, {}, 1},
        {"8-bit noise filling the table, clear when full", test::noiseIndices(60000, 256, 5), 8, {}, 640},
        {"8-bit noise, table kept full without clear",
         test::noiseIndices(60000, 256, 6),
         8,
         {.fullTable = FullTable::Keep},
         640},
        {"flat runs kept full", test::runIndices(200000, 3, 7), 8, {.fullTable = FullTable::Keep}, 1000},
        {"a clear code after every code", test::noiseIndices(3000, 32, 8), 5, {.clearAfterEveryCode = true}, 31},
        {"longest strings across short rows", Bytes(3000000, 9), 4, {.fullTable = FullTable::Keep}, 7},
        {"9-bit literals", test::noiseIndices(20000, 256, 9), 9, {}, 333},
        {"10-bit literals in 1-byte sub-blocks", test::runIndices(20000, 256, 10), 10, {.subBlockSize = 1}, 50},
        {"11-bit literals: 12-bit codes from the start", test::noiseIndices(20000, 256, 11), 11, {}, 4096},
        {"11-bit literals kept full", test::noiseIndices(20000, 256, 12), 11, {.fullTable = FullTable::Keep}, 4096},
        {"empty", {}, 8, {}, 1},
    };
    for (const Case& c : cases) {
        const Bytes data = test::imageData(c.indices, c.minCodeSize, c.options);
        // Drops the minimum code size byte that imageData writes first, so the span starts at the
        // first sub-block length byte, as both decoders need.
        const auto subBlocks = std::span(data).subspan(1);
        for (const Decoded& d : {decode(subBlocks, c.minCodeSize, c.indices.size(), c.chunk),
                                 decodeWhole(subBlocks, c.minCodeSize, c.indices.size())}) {
            EXPECT_TRUE(d.out == c.indices) << c.name;
            EXPECT_TRUE(d.complete) << c.name;
        }
    }
}

TEST(LzwDecoder, MalformedCodesStopDecodingWithoutTouchingMemoryBeyondTheOutput)
{
    // Minimum code size 2: literals 0..3, clear 4, end 5, first free code 6, width 3.
    struct Case {
        const char* name;
        Bytes data;
        Bytes out;
        LzwStatus status;
    };
    // In the KwKwK case, the clear comes first and literal 1 writes 1. Code 6 is the entry about
    // to be made, so it is 1 plus its own first byte and writes 1, 1. The end code then leaves the
    // fourth index 0. In the no-clear case, the second 2 makes entry 6 from 2, 2. Code 6 then
    // fills the last two indices before the end code is read, so the status stays Running.
    const Case cases[] = {
        {"KwKwK after a literal", packCodes({{4, 3}, {1, 3}, {6, 3}, {5, 3}}), {1, 1, 1, 0}, LzwStatus::EndCode},
        {"first code names the entry about to be made", packCodes({{4, 3}, {6, 3}}), {0, 0, 0, 0}, LzwStatus::BadCode},
        {"first code after clear is not a literal",
         packCodes({{4, 3}, {2, 3}, {4, 3}, {7, 3}}),
         {2, 0, 0, 0},
         LzwStatus::BadCode},
        {"code beyond the next free one", packCodes({{4, 3}, {1, 3}, {7, 3}}), {1, 0, 0, 0}, LzwStatus::BadCode},
        {"end code early", packCodes({{4, 3}, {3, 3}, {5, 3}, {2, 3}}), {3, 0, 0, 0}, LzwStatus::EndCode},
        {"no clear code first", packCodes({{2, 3}, {2, 3}, {6, 3}, {5, 3}}), {2, 2, 2, 2}, LzwStatus::Running},
        // The padding of the last byte still reads as two literal 0 codes.
        {"data runs out", packCodes({{4, 3}, {1, 3}, {2, 3}}), {1, 2, 0, 0, 0, 0}, LzwStatus::DataEnded},
        {"no sub-blocks at all", {}, {0, 0, 0, 0}, LzwStatus::DataEnded},
        {"terminator only", {0}, {0, 0, 0, 0}, LzwStatus::DataEnded},
        // Too much data: the output is full before the extra codes are read.
        {"more pixels than asked for",
         packCodes({{4, 3}, {1, 3}, {6, 3}, {6, 3}, {0, 3}}),
         {1, 1, 1, 1},
         LzwStatus::Running},
    };
    for (const Case& c : cases) {
        for (const Decoded& d : {decode(c.data, 2, c.out.size()), decodeWhole(c.data, 2, c.out.size())}) {
            EXPECT_EQ(d.out, c.out) << c.name;
            EXPECT_EQ(d.status, c.status) << c.name;
            EXPECT_EQ(d.complete, c.status == LzwStatus::Running) << c.name;
        }
    }
}

TEST(LzwDecoder, CutSubBlocksEndTheDataWhereTheBytesEnd)
{
    const Bytes pixels = test::noiseIndices(4000, 16, 11);
    const Bytes data = test::imageData(pixels, 4);
    // Drops the minimum code size byte and keeps only the next 299 bytes, short of what 4000
    // indices need.
    const Bytes cut(data.begin() + 1, data.begin() + 300);
    for (const Decoded& d : {decode(cut, 4, pixels.size()), decodeWhole(cut, 4, pixels.size())}) {
        EXPECT_EQ(d.status, LzwStatus::DataEnded);
        EXPECT_FALSE(d.complete);
        // Searches from the back for the last nonzero index. Indices the data never reached are 0,
        // so everything up to that index must match the source. More than 100 of them shows that
        // the decoders got well into the cut data.
        const auto decoded = std::find_if(d.out.rbegin(), d.out.rend(), [](std::uint8_t b) { return b != 0; });
        const auto reached = static_cast<std::size_t>(d.out.rend() - decoded);
        ASSERT_GT(reached, 100u);
        EXPECT_TRUE(std::equal(d.out.begin(), d.out.begin() + static_cast<std::ptrdiff_t>(reached), pixels.begin()));
    }
}

TEST(LzwDecoder, MinimumCodeSizesOutsideOneToElevenDecodeNothing)
{
    // 12 overflowed a fixed-size table elsewhere; 0 makes the end code unreachable.
    const Bytes data = test::subBlocks(Bytes(50, 0xAB));
    // Negative and byte-sized values are included too. Both decoders must report BadMinCodeSize
    // and zero the whole output.
    for (const int size : {0, 12, 255, -1}) {
        for (const Decoded& d : {decode(data, size, 16), decodeWhole(data, size, 16)}) {
            EXPECT_EQ(d.status, LzwStatus::BadMinCodeSize) << size;
            EXPECT_EQ(d.out, Bytes(16, 0)) << size;
        }
    }
}

TEST(LzwDecoder, LiteralsAboveTheIndexRangeStandForTheirLowByte)
{
    // Minimum code size 9: literals 0..511, clear 512, end 513, all 10 bits
    // wide. A colour index has 8 bits; a wider literal must not index past
    // the string tables either.
    const Bytes data = packCodes({{512, 10}, {300, 10}, {7, 10}, {514, 10}, {513, 10}});
    for (const Decoded& d : {decode(data, 9, 4), decodeWhole(data, 9, 4)}) {
        // 300 is written as its low byte 44. Then 7 follows and makes entry 514 from 300 and 7,
        // and 514 repeats the pair. That fills all four indices before the end code.
        EXPECT_EQ(d.out, (Bytes{300 & 0xFF, 7, 300 & 0xFF, 7}));
        EXPECT_TRUE(d.complete);
    }
}

} // namespace
} // namespace anigif
