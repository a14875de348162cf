/*
 * Tests the block parser by building GIF streams with GifWriter, raw bytes and test::imageData,
 * then running them through the parse helper. They check the frame count, the FrameEntry and
 * BlockSpan records, the colour tables and the metrics. Frames and blocks are looked up from 1.
 * Byte positions are taken from w.position() while writing, so expectations match the offsets
 * ParseGif stores. Most tests vary one block across a table of cases and name the case on failure.
 */
#include "anigif/decode/parse_gif.h"

#include "anigif/test_support/test_gif_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace anigif {
namespace {

using test::Bytes;
using test::GifWriter;

struct Parse {
    std::int32_t count = 0;
    ParsedGif gif;
};

// Goes through a StreamBuffer as a caller would; count stays 0 when assign fails, since ParseGif
// is then never called.
Parse parse(std::span<const std::uint8_t> bytes)
{
    StreamBuffer stream;
    Parse result;
    if (stream.assign(bytes))
        result.count = ParseGif(stream, result.gif);
    return result;
}

// A global table of 4 entries and a 2 x 2 image per call of image().
GifWriter smallGif()
{
    GifWriter w;
    // Flags 0x81 set the global table flag with a size field of 1, matching the 4 entries table(4)
    // writes.
    w.header(8, 8, 0x81).table(4);
    return w;
}

TEST(ParseGif, SignatureIsCheckedInAnyLetterCase)
{
    struct Case {
        const char* name;
        std::string signature;
        std::int32_t frames;
    };
    // Only the letter case of the signature may vary: GIF88a and a blank signature give no frame.
    const Case cases[] = {
        {"GIF89a", "GIF89a", 1},     {"lower case", "gif89a", 1}, {"GIF87a", "GIF87a", 1},
        {"mixed case", "gIf87A", 1}, {"GIF88a", "GIF88a", 0},     {"blank", "      ", 0},
    };
    for (const Case& c : cases) {
        GifWriter w;
        w.header(2, 2, 0x80, c.signature).table(2).image(0, 0, 2, 2).trailer();
        EXPECT_EQ(parse(w.bytes()).count, c.frames) << c.name;
    }
    // Fewer than six bytes: the signature reads as zeros.
    EXPECT_EQ(parse(Bytes{'G', 'I', 'F', '8', '9'}).count, 0);
    // The signature alone: the screen's flag byte is missing.
    EXPECT_EQ(parse(Bytes{'G', 'I', 'F', '8', '9', 'a', 2, 0}).count, 0);
}

TEST(ParseGif, WorkedExampleOfThePopupsAnimation)
{
    GifWriter w;
    // Flags 0xF7 ask for a global table of 256 entries, and loops(0) leaves a loop count of 0.
    w.header(250, 250, 0xF7).table(256).loops(0);
    // An application block that is not Netscape's, with sub-blocks of 3 and 1 bytes and a
    // terminator, must be skipped whole without changing the metrics.
    w.raw({0x21, 0xFF, 11}).raw(Bytes{'X', 'M', 'P', ' ', 'D', 'a', 't', 'a', 'X', 'M', 'P'});
    w.raw({3, 'a', 'b', 'c', 1, 'd', 0});
    const std::int32_t gce1 = w.position();
    // Delay 50 becomes 500 ms, and 255 comes back as transIndex with transparency on.
    w.graphicControl(1, 50, 255);
    const std::int32_t image1 = w.position();
    w.image(0, 0, 250, 250);
    const std::int32_t gce2 = w.position();
    w.graphicControl(1, 50, 255);
    const std::int32_t image2 = w.position();
    w.image(145, 121, 96, 120);
    const std::int32_t end = w.position();
    w.trailer();

    const Parse p = parse(w.bytes());
    ASSERT_EQ(p.count, 2);
    EXPECT_EQ(p.gif.metrics.loops, 0);
    EXPECT_EQ(p.gif.metrics.extentWidth, 250);
    EXPECT_EQ(p.gif.metrics.extentHeight, 250);
    // A frame's offset is its control block's introducer, 8 bytes before the image: introducer,
    // label, size, flags, two delay bytes, index and terminator.
    EXPECT_EQ(p.gif.frame(1), (FrameEntry{0, 0, 250, 250, 500, 0, gce1, 255, 1, Disposal::DoNotDispose}));
    EXPECT_EQ(p.gif.frame(2), (FrameEntry{145, 121, 96, 120, 500, 0, gce2, 255, 1, Disposal::DoNotDispose}));
    // The first field is the length: a block runs from its separator up to the next frame's
    // control block.
    EXPECT_EQ(p.gif.block(1), (BlockSpan{gce2 - image1, image1}));
    EXPECT_EQ(p.gif.block(2), (BlockSpan{end - image2, image2}));
    EXPECT_EQ(image1 - gce1, 8);
    ASSERT_EQ(p.gif.colorTables.tableCount(), 1);
    EXPECT_EQ(p.gif.colorTables.entryCount(0), 256);
    EXPECT_EQ(p.gif.colorTables.table(0)[3], 0x03FC07); // red 3, green 252, blue 7
}

TEST(ParseGif, LoopCountComesOnlyFromAWellFormedNetscapeBlock)
{
    struct Case {
        const char* name;
        Bytes block;
        std::int32_t loops;
    };
    // Builds an application block whose first sub-block holds 1 and then the count 7 + 1 * 256 =
    // 263 as a little-endian word, padded with zeros up to subBlockSize, followed by a terminator.
    const auto netscape = [](std::string_view id, std::uint8_t subBlockSize) {
        Bytes b{0x21, 0xFF, static_cast<std::uint8_t>(id.size())};
        b.insert(b.end(), id.begin(), id.end());
        b.insert(b.end(), {subBlockSize, 1, 7, 1});
        for (int i = 3; i < subBlockSize; ++i)
            b.push_back(0);
        b.push_back(0);
        return b;
    };
    // A first sub-block of 4 bytes is stepped over whole and sets no count, and an identifier
    // other than Netscape's is skipped too.
    const Case cases[] = {
        {"none", {}, 0},
        {"count 263", netscape("NETSCAPE2.0", 3), 263},
        {"lower case identifier", netscape("netscape2.0", 3), 263},
        {"first sub-block of 4 bytes", netscape("NETSCAPE2.0", 4), 0},
        {"other application", netscape("ANIMEXTS1.0", 3), 0},
    };
    for (const Case& c : cases) {
        GifWriter w = smallGif();
        w.raw(c.block).image(0, 0, 2, 2).trailer();
        const Parse p = parse(w.bytes());
        EXPECT_EQ(p.count, 1) << c.name;
        EXPECT_EQ(p.gif.metrics.loops, c.loops) << c.name;
    }
    GifWriter last = smallGif();
    last.loops(3).loops(65535).image(0, 0, 2, 2).trailer();
    EXPECT_EQ(parse(last.bytes()).gif.metrics.loops, 65535) << "the last loop block wins";
}

TEST(ParseGif, GraphicControlGivesDelayDisposalAndTransparency)
{
    struct Case {
        const char* name;
        unsigned disposal;
        bool onSecondImage;
        Disposal expected;
    };
    // Disposal 3 is kept as restore-to-previous only when an image comes before it, and reserved
    // values read as Unspecified; every case must read delay 7 as 70 ms.
    const Case cases[] = {
        {"disposal 1", 1, false, Disposal::DoNotDispose},
        {"disposal 2", 2, false, Disposal::RestoreToBackground},
        {"restore-previous before the first image", 3, false, Disposal::Unspecified},
        {"restore-previous before the second image", 3, true, Disposal::RestoreToPrevious},
        {"reserved 4", 4, true, Disposal::Unspecified},
        {"reserved 7", 7, true, Disposal::Unspecified},
    };
    for (const Case& c : cases) {
        GifWriter w = smallGif();
        if (c.onSecondImage)
            w.image(0, 0, 2, 2);
        w.graphicControl(c.disposal, 7).image(0, 0, 2, 2).trailer();
        const Parse p = parse(w.bytes());
        ASSERT_EQ(p.count, c.onSecondImage ? 2 : 1) << c.name;
        const FrameEntry& f = p.gif.frame(p.count);
        EXPECT_EQ(f.disposal, c.expected) << c.name;
        EXPECT_EQ(f.delayMs, 70) << c.name;
        EXPECT_EQ(f.hasTransparency, 0) << c.name;
    }

    GifWriter w = smallGif();
    // Delay 65535 reads as 655350 ms, and a transparent index turns hasTransparency on.
    w.graphicControl(0, 65535, 200).image(0, 0, 2, 2).trailer();
    const FrameEntry f = parse(w.bytes()).gif.frame(1);
    EXPECT_EQ(f.delayMs, 655350);
    EXPECT_EQ(f.hasTransparency, 1);
    EXPECT_EQ(f.transIndex, 200);
}

// An application extension with a block size of 0 has no identifier to read:
// the stream ends there, as at a reader error, keeping the frames before it
// (giflib reads on past it).
TEST(ParseGif, EmptyApplicationBlockEndsTheStream)
{
    GifWriter w = smallGif();
    // The bytes are an introducer, the application label, a size of 0 and a terminator; the image
    // after them must not be counted.
    w.image(0, 0, 2, 2).raw({0x21, 0xFF, 0x00, 0x00}).image(0, 0, 2, 2).trailer();
    EXPECT_EQ(parse(w.bytes()).count, 1);
}

// The block size byte of a graphic control extension is not read: its fields
// sit at their fixed places (giflib takes the byte as the size, so the two
// read a malformed one apart).
TEST(ParseGif, GraphicControlBlockSizeIsNotRead)
{
    GifWriter w = smallGif();
    w.raw({0x21, 0xF9, 0x00, // introducer, label, a block size of 0
           0x04,             // flags: disposal 1, no transparency
           0x07, 0x00,       // delay 7
           0x00,             // transparent index, unused
           0x00})            // terminator
        .image(0, 0, 2, 2)
        .trailer();
    const Parse p = parse(w.bytes());
    ASSERT_EQ(p.count, 1);
    EXPECT_EQ(p.gif.frame(1).delayMs, 70);
    EXPECT_EQ(p.gif.frame(1).disposal, Disposal::DoNotDispose);
}

TEST(ParseGif, SecondGraphicControlBeforeAnImageReplacesTheFirst)
{
    GifWriter w = smallGif();
    // The first block has disposal 2, delay 10 and transparent index 5; comments sit between the
    // two blocks and after the second.
    w.graphicControl(2, 10, 5).comment("between");
    const std::int32_t second = w.position();
    w.graphicControl(1, 20).comment("after").image(0, 0, 2, 2).trailer();
    const FrameEntry f = parse(w.bytes()).gif.frame(1);
    // None of the first block's values survive: the offset is the second block's, and transparency
    // and its index are back at 0.
    EXPECT_EQ(f.offset, second);
    EXPECT_EQ(f.delayMs, 200);
    EXPECT_EQ(f.disposal, Disposal::DoNotDispose);
    EXPECT_EQ(f.hasTransparency, 0);
    EXPECT_EQ(f.transIndex, 0);
}

TEST(ParseGif, ImageWithoutGraphicControlStartsAtItsSeparator)
{
    GifWriter w = smallGif();
    // The first image's control block must not carry over to the second, bare image.
    w.graphicControl(1, 30, 3).image(0, 0, 2, 2);
    const std::int32_t bare = w.position();
    w.image(1, 1, 2, 2).trailer();
    const Parse p = parse(w.bytes());
    ASSERT_EQ(p.count, 2);
    // Delay, table and index are 0 and disposal is Unspecified, and the offset is the separator's
    // because no control block came first.
    EXPECT_EQ(p.gif.frame(2), (FrameEntry{1, 1, 2, 2, 0, 0, bare, 0, 0, Disposal::Unspecified}));
    EXPECT_EQ(p.gif.block(2).start, bare);
}

TEST(ParseGif, LocalTablesAreNumberedInStreamOrder)
{
    GifWriter w;
    // Flags 0x00: no global table.
    w.header(4, 4, 0x00);
    // Descriptor flags 0x80, 0x81 and 0x82 ask for local tables of 2, 4 and 8 entries; the last
    // image's data uses a minimum code size of 3.
    w.descriptor(0, 0, 2, 2, 0x80).table(2, 11).raw(test::imageData(Bytes(4, 1), 2));
    w.descriptor(0, 0, 2, 2, 0x81).table(4, 22).raw(test::imageData(Bytes(4, 1), 2));
    w.descriptor(0, 0, 2, 2, 0x82).table(8, 33).raw(test::imageData(Bytes(4, 1), 3));
    w.trailer();
    const Parse p = parse(w.bytes());
    ASSERT_EQ(p.count, 3);
    EXPECT_EQ(p.gif.frame(1).colorTable, 1);
    EXPECT_EQ(p.gif.frame(2).colorTable, 2);
    EXPECT_EQ(p.gif.frame(3).colorTable, 3);
    const ColorTables& t = p.gif.colorTables;
    // Table 0 is counted even with no global table, so three local tables make four.
    ASSERT_EQ(t.tableCount(), 4);
    for (std::size_t slot = 0; slot < kColorTableSlots; ++slot)
        EXPECT_EQ(t.table(0)[slot], 0) << "no global table: table 0 stays zero";
    EXPECT_EQ(t.entryCount(1), 2);
    EXPECT_EQ(t.entryCount(2), 4);
    EXPECT_EQ(t.entryCount(3), 8);
    EXPECT_EQ(t.table(3)[7], 0x07F821);
    EXPECT_EQ(t.table(1)[2], 0) << "slots past the count stay 0";
}

TEST(ParseGif, ImageWithNoColourTableAtAllFailsTheWholeLoad)
{
    GifWriter w;
    w.header(4, 4, 0x00);
    // The first image has a local table, the second has none and there is no global table, so the
    // load fails although one frame was complete.
    w.descriptor(0, 0, 2, 2, 0x80).table(2).raw(test::imageData(Bytes(4, 1), 2));
    w.image(0, 0, 2, 2).trailer();
    EXPECT_EQ(parse(w.bytes()).count, 0);
}

TEST(ParseGif, ZeroBytesAreSkippedAndAnyOtherByteEndsTheStream)
{
    GifWriter w = smallGif();
    // Zeros before and between images are skipped, while 0x99 ends the stream, so the third image
    // is never reached.
    w.raw({0, 0}).image(0, 0, 2, 2).raw({0}).image(0, 0, 2, 2).raw({0x99}).image(0, 0, 2, 2).trailer();
    EXPECT_EQ(parse(w.bytes()).count, 2);

    GifWriter emptyApp = smallGif();
    emptyApp.image(0, 0, 2, 2).raw({0x21, 0xFF, 0, 0}).image(0, 0, 2, 2).trailer();
    EXPECT_EQ(parse(emptyApp.bytes()).count, 1) << "an application block of size 0 ends the parse";
}

TEST(ParseGif, StreamCutInsideTheThirdImageKeepsTheCompleteFrames)
{
    // The third image has a local table and 40 bytes of sub-block data.
    GifWriter w = smallGif();
    w.image(0, 0, 2, 2).image(0, 0, 2, 2);
    const std::int32_t third = w.position();
    // Flags 0x81 give the third image a local table of 4 entries.
    w.descriptor(0, 0, 16, 16, 0x81).table(4);
    Bytes noisy(256);
    for (std::size_t i = 0; i < noisy.size(); ++i)
        noisy[i] = static_cast<std::uint8_t>(i * 7 % 4);
    // A 16 x 16 image of 256 indices in sub-blocks of 10 bytes, so that the cuts can land inside a
    // sub-block or between two.
    const Bytes data = test::imageData(noisy, 2, {.subBlockSize = 10});
    const std::int32_t dataAt = w.position();
    w.raw(data).trailer();

    struct Case {
        const char* name;
        std::int32_t keep;
        std::int32_t frames;
        std::int32_t tables;
    };
    // Each cut keeps keep - 1 bytes. A local table cut short is still counted, but the third frame
    // counts only once its code size byte is kept, even if its data is then cut.
    const Case cases[] = {
        {"inside the descriptor", third + 5, 2, 1}, {"inside the local table", third + 14, 2, 2},
        {"before the code size", dataAt, 2, 2},     {"inside a sub-block", dataAt + 15, 3, 2},
        {"after a sub-block", dataAt + 12, 3, 2},
    };
    for (const Case& c : cases) {
        const Bytes cut(w.bytes().begin(), w.bytes().begin() + (c.keep - 1));
        const Parse p = parse(cut);
        EXPECT_EQ(p.count, c.frames) << c.name;
        EXPECT_EQ(p.gif.colorTables.tableCount(), c.tables) << c.name;
        if (c.frames == 3) {
            EXPECT_EQ(p.gif.block(3).start, third) << c.name;
            EXPECT_GT(p.gif.block(3).start + p.gif.block(3).length, c.keep)
                << c.name << ": Length reaches past the end";
        }
    }
}

TEST(ParseGif, ExtentFollowsTheFramesNotTheScreen)
{
    GifWriter w;
    // A screen of 300 x 300 with one image at (10, 20) of 100 x 80 gives an extent of 10 + 100 =
    // 110 by 20 + 80 = 100.
    w.header(300, 300, 0x80).table(2).image(10, 20, 100, 80).trailer();
    const Parse p = parse(w.bytes());
    EXPECT_EQ(p.gif.metrics.extentWidth, 110);
    EXPECT_EQ(p.gif.metrics.extentHeight, 100);
}

TEST(ParseGif, BlockIndexGrowsByFiveAndStaysAheadOfTheFrames)
{
    for (const int frames : {1, 9, 10, 11, 15, 16}) {
        GifWriter w = smallGif();
        for (int i = 0; i < frames; ++i)
            w.image(0, 0, 1, 1);
        const Parse p = parse(w.trailer().bytes());
        EXPECT_EQ(p.count, frames);
        // The index starts at 10 and grows by 5 when the count reaches its size: 9 frames keep 10
        // slots, 10 frames give 15, and 15 or 16 frames give 20.
        EXPECT_EQ(p.gif.frameBlocks.size(), frames < 10 ? 10u : static_cast<std::size_t>(10 + (frames - 5) / 5 * 5))
            << frames;
    }
}

TEST(ParseGif, StreamIsCutAfterTheLastFrameTheCounterCanHold)
{
    // Without the cut the 16-bit frame counter would overflow. The images
    // after it are counted, so the cut can be reported, and change nothing.
    GifWriter w = smallGif();
    // One bare image's bytes, written kMaxFrames + 1 times, so that the last copy falls past the
    // cut.
    const Bytes frame = GifWriter().image(0, 0, 1, 1).bytes();
    for (int i = 0; i < kMaxFrames + 1; ++i)
        w.raw(frame);
    // After the cut come a loop block, a control block, an image with a local table, a comment and
    // a bare image; the three images past the limit make framesDropped 3, and the loop block is
    // never read.
    w.loops(7).graphicControl(2, 5).descriptor(0, 0, 1, 1, 0x81).table(4).raw(test::imageData(Bytes{3}, 2));
    w.comment("after the cut").image(0, 0, 1, 1);
    const Parse p = parse(w.trailer().bytes());
    EXPECT_EQ(p.count, kMaxFrames);
    EXPECT_EQ(p.gif.frameCount(), kMaxFrames);
    EXPECT_EQ(p.gif.framesDropped, 3);
    EXPECT_EQ(p.gif.metrics.loops, 0) << "a block after the cut is not read";
}

} // namespace
} // namespace anigif
