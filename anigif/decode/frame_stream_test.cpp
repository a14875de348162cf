/*
 * Tests that BuildFrameStream turns each frame of a parsed GIF into a standalone stream: the
 * shared head with the identity table, the frame's control extension with transparency cleared,
 * its image block moved to (0, 0), then the trailer. load parses the bytes and sizes one work
 * stream from the largest block, and frameStream builds frame k into it and copies out just its
 * length. Positions in slice and in the expectations are 1-based, like the parse's block starts,
 * so position 782 is s[781].
 */
#include "anigif/decode/frame_stream.h"

#include "anigif/decode/parse_gif.h"
#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

using test::Bytes;
using test::GifWriter;

// Stream, parse and work stream travel together so the work stream can be reused for every frame a
// test builds.
struct Loaded {
    StreamBuffer stream;
    ParsedGif gif;
    WorkStream work;
};

// PrepareWorkStream needs largestBlockLength of the finished parse, so it has to run after
// ParseGif.
Loaded load(const Bytes& bytes)
{
    Loaded l;
    EXPECT_TRUE(l.stream.assign(bytes));
    EXPECT_GT(ParseGif(l.stream, l.gif), 0);
    l.work = PrepareWorkStream(l.stream, largestBlockLength(l.gif));
    return l;
}

// A refused frame returns length 0 and so gives empty bytes.
Bytes frameStream(Loaded& l, std::int32_t k)
{
    const std::int32_t length = BuildFrameStream(l.work, l.stream, l.gif, k);
    return {l.work.begin(), l.work.begin() + length};
}

// position is 1-based: slice(s, 1, 6) is the six signature bytes.
Bytes slice(const Bytes& bytes, std::int32_t position, std::size_t n)
{
    return {bytes.begin() + (position - 1), bytes.begin() + (position - 1) + static_cast<std::ptrdiff_t>(n)};
}

// The screen flags are byte 11, and entry i of the identity table sits at positions 14 + 3i to 16
// + 3i, so entry 255 ends at 781, the head's full length; the size check keeps every slice in
// bounds.
void expectIdentityHead(const Bytes& s, std::uint8_t screenFlags)
{
    ASSERT_GE(s.size(), 781u);
    EXPECT_EQ(s[10], screenFlags);
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(slice(s, 14 + 3 * i, 3), (Bytes{0, 0, static_cast<std::uint8_t>(i)})) << "identity entry " << i;
}

// 782 = the 781-byte head plus the trailer, so the comment extension is not copied, and the flags
// 0x91 | 0x87 = 0x97 keep the source's resolution bits but set a 256-entry table.
TEST(FrameStream, FrameWithoutExtensionStartsAt782)
{
    GifWriter w;
    w.header(40, 30, 0x91, "GIF87a").table(4);
    w.raw({0x21, 0xFE, 1, 'x', 0}); // a comment before the image is left out
    const std::int32_t start = w.position();
    w.image(145, 121, 9, 5).trailer();
    Loaded l = load(w.bytes());
    const Bytes s = frameStream(l, 1);
    const BlockSpan& block = l.gif.block(1);

    ASSERT_EQ(s.size(), 782u + static_cast<std::size_t>(block.length));
    EXPECT_EQ(slice(s, 1, 6), (Bytes{'G', 'I', 'F', '8', '7', 'a'})) << "the source's signature stays";
    EXPECT_EQ(slice(s, 7, 4), (Bytes{9, 0, 5, 0})) << "the screen takes the frame's size";
    expectIdentityHead(s, 0x91 | 0x87);
    EXPECT_EQ(s[781], 0x2C);
    EXPECT_EQ(slice(s, 783, 4), (Bytes{0, 0, 0, 0})) << "left and top become 0";
    const Bytes source = slice(w.bytes(), start, static_cast<std::size_t>(block.length));
    // The first 5 bytes of the block are the separator, left and top, so from position 787 on the
    // stream matches the source block.
    EXPECT_EQ(slice(s, 787, source.size() - 5), Bytes(source.begin() + 5, source.end()));
    EXPECT_EQ(s.back(), 0x3B);
}

// The extension fills positions 782 to 789, which puts the separator at 790 and the descriptor's
// left, top, width and height at 791 to 798.
TEST(FrameStream, CopiedExtensionLosesOnlyItsTransparencyBit)
{
    // Frame of 96 x 120 at (145, 121), flag byte 0x05 (disposal 1, transparent) in
    // the worked example; 0x09 (disposal 2, transparent) here as well.
    for (const unsigned disposal : {1u, 2u}) {
        GifWriter w;
        w.header(250, 250, 0xF7).table(256).image(0, 0, 1, 1);
        const std::int32_t gce = w.position();
        w.graphicControl(disposal, 50, 255).image(145, 121, 96, 120).trailer();
        Loaded l = load(w.bytes());
        const Bytes s = frameStream(l, 2);
        ASSERT_EQ(s.size(), 781u + 8 + static_cast<std::size_t>(l.gif.block(2).length) + 1);
        Bytes expected = slice(w.bytes(), gce, 8);
        // The writer set the packed byte to the disposal shifted by 2 with the transparency bit;
        // only that bit may differ in the copy.
        EXPECT_EQ(expected[3], disposal << 2 | 1);
        expected[3] = static_cast<std::uint8_t>(disposal << 2);
        EXPECT_EQ(slice(s, 782, 8), expected) << "disposal " << disposal;
        EXPECT_EQ(s[789], 0x2C);
        EXPECT_EQ(slice(s, 7, 4), (Bytes{96, 0, 120, 0}));
        EXPECT_EQ(slice(s, 791, 8), (Bytes{0, 0, 0, 0, 96, 0, 120, 0}));
    }
}

// With no global table the image starts at source position 14, so its flags are at 23, its 4-entry
// table at 24 to 35 and its code size at 36. In the frame stream the flags are at 791 and the
// table, now identity entries 0 to 3, at 792 to 803.
TEST(FrameStream, LocalTableBecomesIdentityEntries)
{
    GifWriter w;
    w.header(4, 4, 0x00).descriptor(1, 2, 2, 2, 0x81).table(4, 99).raw(test::imageData(Bytes{0, 1, 2, 3}, 2)).trailer();
    Loaded l = load(w.bytes());
    const Bytes s = frameStream(l, 1);
    expectIdentityHead(s, 0x87);
    EXPECT_EQ(s[790], 0x81) << "the image keeps its table flag";
    EXPECT_EQ(slice(s, 792, 12), (Bytes{0, 0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3}));
    // Code size and data: stream positions 804 on, source positions 36 on.
    EXPECT_EQ(Bytes(s.begin() + 803, s.end() - 1), Bytes(w.bytes().begin() + 35, w.bytes().end() - 1));
}

// dataAt is the code size byte, 10 bytes after the separator. Sub-block lengths then sit at dataAt
// + 1, + 12 and + 23, each followed by 10 data bytes.
TEST(FrameStream, StreamCutInsideTheDataIsClosedWithTheBytesThatExist)
{
    // Image data in sub-blocks of 10; the stream ends 4 bytes into the third.
    GifWriter w;
    w.header(16, 16, 0x81).table(4);
    const std::int32_t start = w.position();
    Bytes noisy(256);
    for (std::size_t i = 0; i < noisy.size(); ++i)
        noisy[i] = static_cast<std::uint8_t>(i * 7 % 4);
    w.descriptor(0, 0, 16, 16).raw(test::imageData(noisy, 2, {.subBlockSize = 10}));
    const std::int32_t dataAt = start + 10;

    // The third block's length byte sits at dataAt + 23.
    struct Case {
        const char* name;
        std::int32_t keep;
        int patchedLength;
        bool terminatorAdded;
    };
    // The cut keeps positions up to keep - 1. Three data bytes of the third block remain, so its
    // length becomes 3. Only its length byte remains, so that byte becomes 0 and serves as the
    // terminator. The cut falls on a block boundary, so only a terminator is added.
    const Case cases[] = {
        {"three bytes into a block", dataAt + 27, 3, true},
        {"right after a length byte", dataAt + 24, 0, false},
        {"right after a block", dataAt + 23, -1, true},
    };
    for (const Case& c : cases) {
        const Bytes cut(w.bytes().begin(), w.bytes().begin() + (c.keep - 1));
        Loaded l = load(cut);
        // Each cut must fall inside the block the parse recorded, or the shortening is never
        // exercised.
        ASSERT_GT(l.gif.block(1).start + l.gif.block(1).length, c.keep) << c.name;
        Bytes expected(cut.begin() + (start - 1), cut.end());
        // Left and top, bytes 2 to 5 of the block, become 0 in the frame stream.
        std::fill_n(expected.begin() + 1, 4, 0);
        if (c.patchedLength >= 0)
            expected[static_cast<std::size_t>(dataAt + 23 - start)] = static_cast<std::uint8_t>(c.patchedLength);
        if (c.terminatorAdded)
            expected.push_back(0);
        expected.push_back(0x3B);
        const Bytes s = frameStream(l, 1);
        EXPECT_EQ(Bytes(s.begin() + 781, s.end()), expected) << c.name;
    }
}

// Frames are numbered from 1, so with one frame both 0 and 2 are refused. A work stream prepared
// for a largest length of 3 cannot hold this frame's block.
TEST(FrameStream, RefusesFramesItCannotBuild)
{
    GifWriter w;
    w.header(4, 4, 0x80).table(2).image(0, 0, 2, 2).trailer();
    Loaded l = load(w.bytes());
    EXPECT_EQ(BuildFrameStream(l.work, l.stream, l.gif, 0), 0);
    EXPECT_EQ(BuildFrameStream(l.work, l.stream, l.gif, 2), 0);
    WorkStream tooSmall = PrepareWorkStream(l.stream, 3);
    EXPECT_EQ(BuildFrameStream(tooSmall, l.stream, l.gif, 1), 0);
    // The oversized figure is clamped to the stream's size plus 257, and kWorkStreamExtra (790) is
    // added on top.
    EXPECT_EQ(PrepareWorkStream(l.stream, 2'000'000'000).size(), l.stream.size() + 257 + 790)
        << "a wrong largest Length cannot ask for unbounded memory";
}

} // namespace
} // namespace anigif
