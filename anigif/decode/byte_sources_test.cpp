/*
 * Tests the three byte sources against real files in a temporary folder and against in-memory
 * arrays. Each table-driven test checks both the result code and the bytes the stream holds
 * afterwards. The stream is pre-filled with a marker ({7, 7, 7} or {9}), so a result that should
 * leave it untouched can be told apart from one that loaded or released it. The FillStreamBuffer
 * cases start from a freshly resized stream, whose zero bytes show which positions were not
 * copied.
 */
#include "anigif/decode/byte_sources.h"

#include "anigif/test_support/test_temp_dir.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace anigif {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Copies the stream's current bytes into a vector so they can be compared with EXPECT_EQ.
Bytes held(const StreamBuffer& s)
{
    return {s.bytes().begin(), s.bytes().end()};
}

class TakeFileBytesTest : public ::testing::Test {
protected:
    // The temp folder must exist and the stream must hold the 7, 7, 7 marker before any case runs;
    // a failed ASSERT here stops the test.
    void SetUp() override
    {
        ASSERT_FALSE(m_dir.path().empty());
        ASSERT_TRUE(m_stream.assign(Bytes{7, 7, 7}));
    }
    // Returns the path TempDir gives the written file, which is then passed to TakeFileBytes as
    // its UTF-8 name.
    std::string write(const std::u8string& name, const Bytes& bytes) { return m_dir.write(name, bytes); }

    test::TempDir m_dir;
    StreamBuffer m_stream;
};

TEST_F(TakeFileBytesTest, ReadsAFileWhoseNameHasChineseCharacters)
{
    // The non-ASCII characters and the space check that the UTF-8 name reaches the file opener
    // intact.
    const std::string name = write(u8"动画 图片.gif", Bytes{'G', 'I', 'F', 1, 2});
    EXPECT_EQ(TakeFileBytes(name, m_stream), SourceResult::Taken);
    EXPECT_EQ(held(m_stream), (Bytes{'G', 'I', 'F', 1, 2}));
}

// A FIFO would hang the load until something wrote to it, and a device
// such as /dev/zero claims no size yet never ends.
TEST_F(TakeFileBytesTest, MissingEmptyOrUnreadableFilesTakeNoBytes)
{
    const std::string fifo = (m_dir.path() / "fifo.gif").string();
    // Owner read and write only; mkfifo must return 0, or the FIFO case would quietly test a
    // missing file instead.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string path;
    };
    const Case cases[] = {
        {"missing", (m_dir.path() / "none.gif").string()},
        {"empty", write(u8"empty.gif", {})},
        {"a folder", m_dir.path().string()},
        {"a FIFO", fifo},
        {"a device", "/dev/zero"},
    };
    // Every case runs against the same stream, so the marker check also shows that no earlier case
    // changed it.
    for (const Case& c : cases) {
        EXPECT_EQ(TakeFileBytes(c.path, m_stream), SourceResult::NoneTaken) << c.name;
        EXPECT_EQ(held(m_stream), (Bytes{7, 7, 7})) << c.name << ": the stream keeps what it held";
    }
}

TEST(TakeArrayBytes, TakesOneOrTwoDimensionsInMemoryOrder)
{
    // Each byte holds its own index mod 256, so a Taken case expects exactly the first taken
    // values of memory.
    Bytes memory(300);
    for (std::size_t i = 0; i < memory.size(); ++i)
        memory[i] = static_cast<std::uint8_t>(i);
    struct Case {
        const char* name;
        std::vector<std::size_t> counts;
        SourceResult result;
        std::size_t taken;
    };
    // The {1 << 40, 1 << 40} case has a product that does not fit in a 64-bit size_t, so it must
    // be refused by the overflow check.
    const Case cases[] = {
        {"one dimension", {5}, SourceResult::Taken, 5},
        {"10 x 20", {10, 20}, SourceResult::Taken, 200},
        {"never dimensioned", {}, SourceResult::NoneTaken, 0},
        {"three dimensions", {2, 2, 2}, SourceResult::NoneTaken, 0},
        {"no elements", {0}, SourceResult::Refused, 0},
        {"no elements in the second dimension", {10, 0}, SourceResult::Refused, 0},
        {"more elements than data", {301}, SourceResult::Refused, 0},
        {"counts overflowing", {std::size_t{1} << 40, std::size_t{1} << 40}, SourceResult::Refused, 0},
    };
    for (const Case& c : cases) {
        // A fresh stream holding {9} for each case, so a result other than Taken can be checked to
        // have left it unchanged.
        StreamBuffer stream;
        ASSERT_TRUE(stream.assign(Bytes{9}));
        EXPECT_EQ(TakeArrayBytes({c.counts, memory}, stream), c.result) << c.name;
        // Taken expects the first taken bytes of memory; every other result expects the {9}
        // marker.
        const Bytes expected = c.result == SourceResult::Taken
                                   ? Bytes(memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(c.taken))
                                   : Bytes{9};
        EXPECT_EQ(held(stream), expected) << c.name;
    }
}

TEST(FillStreamBuffer, CopiesFromTheFirstIndexAndNeverReadsPastTheSource)
{
    const Bytes source{1, 2, 3, 4, 5};
    struct Case {
        const char* name;
        std::size_t size;
        std::size_t first;
        Bytes expected;
    };
    const Case cases[] = {
        {"whole source", 5, 0, {1, 2, 3, 4, 5}},
        {"from index 2", 3, 2, {3, 4, 5}},
        {"stream shorter than the source", 2, 1, {2, 3}},
        // The source runs out first: the rest keeps the zeros the stream was sized with.
        {"source shorter than the stream", 4, 3, {4, 5, 0, 0}},
        {"first beyond the source", 2, 9, {0, 0}},
    };
    for (const Case& c : cases) {
        StreamBuffer stream;
        // The expected vectors rely on resize giving zero bytes, which mark the positions
        // FillStreamBuffer did not write.
        ASSERT_TRUE(stream.resize(c.size));
        FillStreamBuffer(source, c.first, stream);
        EXPECT_EQ(held(stream), c.expected) << c.name;
    }
}

} // namespace
} // namespace anigif
