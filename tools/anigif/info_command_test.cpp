/*
 * Tests the info command end to end. It checks the exact JSON for a two-frame GIF, whose offsets
 * come from the writer while the file is built, and usage and load failures that leave standard
 * output empty. It also checks write failures on a full device and on a closed standard output,
 * and the extra framesDropped key for a GIF longer than the frame limit. Runs go through run or
 * captureRun, which return the exit code and what each stream received.
 */
#include "tools/anigif/info_command.h"

#include "anigif/decode/parse_gif.h"
#include "anigif/test_support/test_gif_writer.h"
#include "anigif/test_support/test_temp_dir.h"
#include "tools/anigif/test_anigif_run.h"
#include "tools/anigif_qt/qt_side.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace vexmoro {
namespace {

using anigif::test::Bytes;
using anigif::test::GifWriter;
using test::run;

class AnigifInfo : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(m_dir.path().empty()); }
    std::string write(const std::u8string& name, const Bytes& bytes) { return m_dir.write(name, bytes); }

    anigif::test::TempDir m_dir;
};

TEST_F(AnigifInfo, PrintsTheRecordsOfTheParse)
{
    // Popup-shaped: a loop block, a transparent full frame, then a
    // sub-rectangle with a local table and no transparency.
    GifWriter w;
    w.header(250, 250, 0xF7).table(256).loops(3);
    // Positions taken between writes give the offsets and block lengths the JSON must show. A
    // frame's block runs from its image descriptor to the next graphic control extension or, for
    // the last frame, to the trailer.
    const std::int32_t gce1 = w.position();
    w.graphicControl(1, 50, 255);
    const std::int32_t image1 = w.position();
    w.image(0, 0, 250, 250);
    const std::int32_t gce2 = w.position();
    w.graphicControl(2, 7);
    const std::int32_t image2 = w.position();
    w.descriptor(145, 121, 96, 120, 0x81).table(4).raw(anigif::test::imageData(Bytes(96 * 120, 1), 2));
    const std::int32_t end = w.position();
    const std::string file = write(u8"弹窗 动画.gif", w.trailer().bytes());

    // Turns the recorded positions into text for splicing into the expected JSON.
    const auto n = [](std::int32_t v) { return std::to_string(v); };
    const CapturedRun r = run({"info", file});
    EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
    EXPECT_EQ(gce1, 801);
    // GIF delays count hundredths of a second, so delays of 50 and 7 print as 500 and 70
    // milliseconds.
    EXPECT_EQ(r.out,
              "{\n"
              "  \"frameCount\": 2,\n"
              "  \"loops\": 3,\n"
              "  \"extentWidth\": 250,\n"
              "  \"extentHeight\": 250,\n"
              "  \"colorTables\": [256, 4],\n"
              "  \"frames\": [\n"
              "    {\"left\": 0, \"top\": 0, \"width\": 250, \"height\": 250, \"delayMs\": 500, \"colorTable\": 0, "
              "\"transIndex\": 255, \"hasTransparency\": 1, \"disposal\": 1, \"offset\": 801, \"blockStart\": "
                  + n(image1) + ", \"blockLength\": " + n(gce2 - image1)
                  + "},\n"
                    "    {\"left\": 145, \"top\": 121, \"width\": 96, \"height\": 120, \"delayMs\": 70, "
                    "\"colorTable\": 1, \"transIndex\": 0, \"hasTransparency\": 0, \"disposal\": 2, \"offset\": "
                  + n(gce2) + ", \"blockStart\": " + n(image2) + ", \"blockLength\": " + n(end - image2)
                  + "}\n"
                    "  ]\n"
                    "}\n");
}

TEST_F(AnigifInfo, FailsWithExitCodesForUsageAndUnloadableStreams)
{
    GifWriter noTable;
    noTable.header(2, 2).image(0, 0, 2, 2).trailer();
    struct Case {
        const char* name;
        std::vector<std::string> args;
        ExitCode code;
    };
    const Case cases[] = {
        {"no command", {}, ExitCode::Usage},
        {"unknown command", {"show", "x.gif"}, ExitCode::Usage},
        {"no file", {"info"}, ExitCode::Usage},
        {"two files", {"info", "a.gif", "b.gif"}, ExitCode::Usage},
        {"missing file", {"info", (m_dir.path() / "none.gif").string()}, ExitCode::InputUnreadable},
        {"empty file", {"info", write(u8"empty.gif", {})}, ExitCode::InputUnreadable},
        {"not a GIF",
         {"info", write(u8"text.gif", Bytes{'h', 'e', 'l', 'l', 'o', '!', 0, 0, 0, 0, 0, 0, 0, 0})},
         ExitCode::InputUnreadable},
        {"image without any colour table", {"info", write(u8"bare.gif", noTable.bytes())}, ExitCode::InputUnreadable},
    };
    // Every failing case must leave standard output empty and put a reason on standard error.
    for (const Case& c : cases) {
        const CapturedRun r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_NE(r.err, "") << c.name;
    }
}

// Past the frame limit a GIF was cut without a word.
// Output that never arrived is a failure: a short info to /dev/full, or to a
// closed standard output, exited 0 because only the final flush failed.
TEST_F(AnigifInfo, FailsWhenStandardOutputFails)
{
    GifWriter w;
    w.header(2, 1, 0x80).table(2).image(0, 0, 2, 1, 0).trailer();
    const std::string gif = write(u8"a.gif", w.bytes());
    // Opening /dev/full succeeds, but every write to it fails with "No space left on device".
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    // A closed standard output as the program sees it once guarded: its
    // number taken by /dev/null opened for reading, so every write fails.
    std::FILE* closed = ::fdopen(::dup(1), "w");
    ASSERT_NE(closed, nullptr);
    ::close(fileno(closed));
    ASSERT_EQ(::open("/dev/null", O_RDONLY), fileno(closed));
    struct Case {
        const char* name;
        std::FILE* out;
        const char* reason;
    };
    for (const Case& c :
         {Case{"/dev/full", full, "No space left on device"}, Case{"closed", closed, "Bad file descriptor"}}) {
        const std::vector<std::string_view> args{"info", gif};
        // captureRun's own output stream is ignored; c.out goes straight to runAnigif, so only
        // standard error is captured.
        const CapturedRun r =
            captureRun([&](std::FILE*, std::FILE* e) { return runAnigif(args, c.out, e, runQtSide); });
        EXPECT_EQ(r.code, ExitCode::WriteFailed) << c.name;
        EXPECT_EQ(r.err, std::string("anigif: standard output: ") + c.reason + "\n") << c.name;
    }
    // closed's descriptor now belongs to /dev/null, and fclose closes it.
    std::fclose(full);
    std::fclose(closed);
}

TEST_F(AnigifInfo, SaysHowManyImagesWereDroppedAtTheFrameLimit)
{
    GifWriter w;
    w.header(1, 1, 0x81).table(4);
    // The bytes of one 1 x 1 image are appended kMaxFrames + 2 times after a single header and
    // table.
    const Bytes frame = GifWriter().image(0, 0, 1, 1).bytes();
    for (int i = 0; i < anigif::kMaxFrames + 2; ++i)
        w.raw(frame);
    const CapturedRun r = run({"info", write(u8"long.gif", w.trailer().bytes())});
    EXPECT_EQ(r.code, ExitCode::Ok) << r.err;
    // rfind at 0 checks the start: frameCount is the kept count, 32764, and framesDropped counts
    // the two images past it.
    EXPECT_EQ(r.out.rfind("{\n  \"frameCount\": 32764,\n  \"framesDropped\": 2,\n  \"loops\"", 0), 0u)
        << r.out.substr(0, 80);
}

} // namespace
} // namespace vexmoro
