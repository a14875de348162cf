/*
 * Checks GifReader's bounds handling on tiny byte vectors. Positions count from 1, so reading n
 * bytes moves ReadPos from 1 to n + 1. The tests pin what a read past the end does to the result,
 * to ReadPos and to the colour tables.
 */
#include "anigif/decode/gif_reader.h"

#include <gtest/gtest.h>

namespace anigif {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies a span into a vector so that EXPECT_EQ compares contents.
Bytes copy(std::span<const std::uint8_t> s)
{
    return {s.begin(), s.end()};
}

TEST(GifReader, ReadingPastTheEndRaisesError53EndOfFile)
{
    const Bytes bytes{0x34, 0x12, 0x56};
    GifReader reader(bytes);
    EXPECT_EQ(reader.ReadWord(), 0x1234);
    EXPECT_THROW(reader.ReadWord(), ReaderError) << "one byte left is not a word";
    // The failed word read leaves ReadPos where it was, so the lone byte can still be read.
    EXPECT_EQ(reader.ReadPos, 3);
    EXPECT_EQ(reader.ReadByte(), 0x56);
    try {
        reader.ReadByte();
        FAIL() << "no error at the end";
    } catch (const ReaderError& e) {
        EXPECT_EQ(e.number, 53);
        EXPECT_STREQ(e.source, "ReadGifFile");
        EXPECT_STREQ(e.description, "End of File");
    }
}

TEST(GifReader, ReadBytesOnAShortStreamGivesZerosAndStays)
{
    const Bytes bytes{1, 2, 3, 4};
    GifReader reader(bytes);
    reader.ReadPos = 2;
    EXPECT_EQ(copy(reader.ReadBytes(3)), (Bytes{2, 3, 4}));
    EXPECT_EQ(reader.ReadPos, 5);
    reader.ReadPos = 3;
    // Positions 3 to 5 reach past the four bytes, so the read gives zeros and leaves ReadPos at 3.
    EXPECT_EQ(copy(reader.ReadBytes(3)), (Bytes{0, 0, 0}));
    EXPECT_EQ(reader.ReadPos, 3);
    EXPECT_THROW(reader.ReadBytes(0), ReaderError);
}

TEST(GifReader, SkipSubBlocksStopsAtTheEndWithoutError)
{
    struct Case {
        const char* name;
        Bytes bytes;
        std::int64_t readPos;
    };
    // For {1, 9}, length 1 at position 1 skips to 3. Position 3 lies past the end, yet ReadPos
    // ends one further, at 4, just as the cut-inside case ends one past 205.
    const Case cases[] = {
        {"terminated", {2, 9, 9, 1, 9, 0, 0x3B}, 7},
        {"terminator alone", {0, 0x3B}, 2},
        // The last block claims 200 bytes: ReadPos lands past the end.
        {"cut inside a block", {2, 9, 9, 200, 9}, 4 + 201 + 1},
        {"cut before the terminator", {1, 9}, 4},
    };
    for (const Case& c : cases) {
        GifReader reader(c.bytes);
        reader.SkipSubBlocks();
        EXPECT_EQ(reader.ReadPos, c.readPos) << c.name;
    }
}

TEST(GifReader, ColorTableGrowsTheTablesBeforeCheckingTheBytes)
{
    const Bytes bytes{0x10, 0x20, 0x30, 0xFF, 0x00, 0x01, 0xAA};
    ColorTables tables;
    GifReader reader(bytes);
    reader.ReadColorTable(tables, 2, 1);
    ASSERT_EQ(tables.tableCount(), 3);
    EXPECT_EQ(tables.table(2)[0], 0x102030);
    EXPECT_EQ(tables.table(2)[1], 0xFF0001);
    EXPECT_EQ(tables.entryCount(2), 2);
    EXPECT_EQ(reader.ReadPos, 7);

    // Only one byte is left for table 3, yet the table list has already grown to four when the
    // error comes. The new table holds no entries, and ReadPos stays at 7.
    EXPECT_THROW(reader.ReadColorTable(tables, 3, 1), ReaderError);
    EXPECT_EQ(tables.tableCount(), 4);
    EXPECT_EQ(tables.entryCount(3), 0);
    EXPECT_EQ(reader.ReadPos, 7);
}

} // namespace
} // namespace anigif
