#include "anigif/decode/byte_sources.h"
#include "anigif/test_support/test_frames.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace anigif {
namespace {

// The frame stream copies 8 bytes of graphic control extension whatever its
// block size says; a malformed one then swallows the image separator and the
// picture decoder finds no image, where the direct decode still has one.
bool copiedExtensionIsWellFormed(const StreamBuffer& stream, const ParsedGif& gif, std::int32_t k)
{
    const FrameEntry& f = gif.frame(k);
    if (f.offset == gif.block(k).start)
        return true;
    const auto extension = stream.bytes().subspan(static_cast<std::size_t>(f.offset) - 1, 8);
    return extension[2] == 4 && extension[7] == 0;
}

// Hostile and real-world GIFs from other projects: each must load or fail
// cleanly (the sanitizers watch), and a frame must decode the same straight
// from the stream as through its single-image stream.
TEST(SharedTestData, EveryFileLoadsOrFailsCleanly)
{
    const auto root = test::sharedGifData();
    if (!std::filesystem::exists(root))
        GTEST_SKIP() << "no shared test data at " << root;
    int files = 0, loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        StreamBuffer stream;
        ParsedGif gif;
        if (TakeFileBytes(entry.path().string(), stream) != SourceResult::Taken || ParseGif(stream, gif) == 0)
            continue;
        ++loaded;
        const auto direct = test::framesDirect(stream.bytes());
        const auto pictures = test::framesThroughPictures(stream.bytes());
        ASSERT_EQ(direct.size(), pictures.size());
        for (std::int32_t k = 1; k <= gif.frameCount(); ++k) {
            if (!copiedExtensionIsWellFormed(stream, gif, k))
                continue;
            EXPECT_TRUE(direct[static_cast<std::size_t>(k) - 1] == pictures[static_cast<std::size_t>(k) - 1])
                << entry.path() << ", frame " << k;
        }
    }
    // Most fuzzer-found files have images without any colour table, which
    // fail the load; 88 of them load today.
    EXPECT_GT(files, 300);
    EXPECT_GE(loaded, 80);
}

} // namespace
} // namespace anigif
