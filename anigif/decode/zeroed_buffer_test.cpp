#include "anigif/decode/zeroed_buffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace anigif {
namespace {

constexpr std::size_t kMiB = 1024 * 1024;

bool allZero(const ZeroedBuffer& b)
{
    return std::ranges::all_of(b.bytes(), [](std::uint8_t v) { return v == 0; });
}

// Heap blocks and blocks mapped from the system must look alike: zeroed,
// exactly the size asked for, and moved or copied without losing a byte.
TEST(ZeroedBuffer, StartsZeroedAndKeepsItsBytesThroughMovesAndCopies)
{
    const struct {
        const char* name;
        std::size_t size;
    } cases[] = {{"one byte", 1},
                 {"below half a huge page", kMiB - 1},
                 {"half a huge page", kMiB},
                 {"past a huge page", 5 * kMiB + 3}};
    for (const auto& c : cases) {
        ZeroedBuffer a(c.size);
        ASSERT_EQ(a.size(), c.size) << c.name;
        EXPECT_TRUE(allZero(a)) << c.name;
        a.data()[0] = 1;
        a.data()[c.size - 1] = 2;
        const ZeroedBuffer copy = a;
        ZeroedBuffer moved = std::move(a);
        EXPECT_TRUE(a.empty()) << c.name;
        for (const ZeroedBuffer* b : {&copy, static_cast<const ZeroedBuffer*>(&moved)}) {
            ASSERT_EQ(b->size(), c.size) << c.name;
            EXPECT_EQ(b->data()[c.size - 1], 2) << c.name;
            EXPECT_EQ(b->data()[0], c.size == 1 ? 2 : 1) << c.name;
        }
        moved = ZeroedBuffer(3);
        EXPECT_TRUE(allZero(moved)) << c.name << ": the old block goes, the new one is zeroed";
    }
}

// A huge page can back only a range aligned to its size.
TEST(ZeroedBuffer, LargeBlocksStartOnAHugePageBoundary)
{
    const ZeroedBuffer b(16 * kMiB + 1);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b.data()) % (2 * kMiB), 0u);
}

// Outside the heap the sanitizer sees no red zones: a row one past either
// end of a large surface must still stop the program, not read a neighbour.
TEST(ZeroedBufferDeathTest, LargeBlocksAreGuardedOnBothSides)
{
    ZeroedBuffer b(4 * kMiB);
    volatile std::uint8_t* const bytes = b.data();
    EXPECT_DEATH(bytes[-1] = 1, "");
    EXPECT_DEATH(bytes[b.size()] = 1, "");
#if defined(__SANITIZE_ADDRESS__)
    // The rest of the last huge page is no one's either.
    ZeroedBuffer c(kMiB + 1);
    volatile std::uint8_t* const rounded = c.data();
    EXPECT_DEATH(rounded[c.size()] = 1, "");
#endif
}

// More than the address space: empty, as a failed allocation, never a throw.
TEST(ZeroedBuffer, IsEmptyWhenTheSystemHasNoRoom)
{
    EXPECT_TRUE(ZeroedBuffer(0).empty());
    EXPECT_TRUE(ZeroedBuffer(std::size_t{1} << 60).empty());
    EXPECT_TRUE(ZeroedBuffer(SIZE_MAX).empty());
}

} // namespace
} // namespace anigif
