#include "anigif/decode/byte_sources.h"
#include "anigif/decode/test_frames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace anigif {
namespace {

// Hostile and real-world GIFs from other projects: each must load or fail
// cleanly (the sanitizers watch), and a frame must decode the same straight
// from the stream as through its single-image stream.
TEST(SharedTestData, EveryFileLoadsOrFailsCleanly)
{
    const char* source = std::getenv("VEXMORO_SOURCE_DIR");
    const auto root = std::filesystem::path(source ? source : "") / ".." / "shared" / "testdata" / "gif";
    if (!source || !std::filesystem::exists(root))
        GTEST_SKIP() << "no shared test data at " << root;
    int files = 0, loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        StreamBuffer stream;
        if (TakeFileBytes(entry.path().string(), stream) != SourceResult::Taken)
            continue;
        const auto bytes = stream.bytes();
        const auto direct = test::framesDirect(bytes);
        loaded += !direct.empty();
        EXPECT_TRUE(direct == test::framesThroughPictures(bytes)) << entry.path();
    }
    // Most fuzzer-found files have images without any colour table, which
    // fail the load; 88 of them load today.
    EXPECT_GT(files, 300);
    EXPECT_GE(loaded, 80);
}

} // namespace
} // namespace anigif
