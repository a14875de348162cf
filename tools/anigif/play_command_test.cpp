#include "tools/anigif/play_command.h"

#include "anigif/test_support/test_gif_writer.h"
#include "anigif/test_support/test_temp_dir.h"
#include "platform/test_support/test_http_server.h"
#include "tools/anigif/test_anigif_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexmoro {
namespace {

using anigif::test::GifWriter;
using test::run;

// Two passes over frames of 40 and 60 ms, after the deferred decoding's
// 20 ms; the stepped delay and the play-only-once mode reach the control.
TEST(AnigifPlay, PrintsEveryEventOnTheVirtualClock)
{
    anigif::test::TempDir dir;
    GifWriter w;
    w.header(2, 1, 0x80).table(2).loops(2);
    w.graphicControl(1, 6).image(0, 0, 2, 1, 0).graphicControl(1, 4).image(0, 0, 2, 1, 1).trailer();
    const std::string gif = dir.write(u8"a.gif", w.bytes());

    // One second outlasts both passes, so the output ends at LoopsEnded at 220 ms; the gaps
    // between changes alternate 40 ms and 60 ms after the first change at 80 ms.
    const CapturedRun played = run({"play", gif, "--seconds", "1", "--min-delay", "10"});
    EXPECT_EQ(played.code, ExitCode::Ok);
    EXPECT_EQ(played.out, "80 FrameChanged 1 true\n"
                          "120 FrameChanged 2 true\n"
                          "180 FrameChanged 1 true\n"
                          "220 FrameChanged 2 true\n"
                          "220 LoopsEnded\n");

    // With a stepped delay of 100, changes fall 100 ms apart from 120 ms, so the next one at 320
    // ms lies past the 250 ms asked for and only two lines print.
    const CapturedRun stepped = run({"play", gif, "--seconds", "0.25", "--stepped-delay", "100"});
    EXPECT_EQ(stepped.out, "120 FrameChanged 1 true\n220 FrameChanged 2 true\n");

    // Only one change prints, at 20 ms and not driven by the timer; no timed change follows within
    // the default 10 seconds.
    const CapturedRun held = run({"play", gif, "--delay-animation", "2"});
    EXPECT_EQ(held.out, "20 FrameChanged 1 false\n");

    // A --seconds with no value, or with a negative one, is a usage error, while a file that does
    // not exist is unreadable input.
    EXPECT_EQ(run({"play", gif, "--seconds"}).code, ExitCode::Usage);
    EXPECT_EQ(run({"play", gif, "--seconds", "-1"}).code, ExitCode::Usage);
    EXPECT_EQ(run({"play", (dir.path() / "missing.gif").string()}).code, ExitCode::InputUnreadable);
}

// An address goes through the control's remote load, read for real from a
// server on 127.0.0.1: the offer with the header's size in twips comes first.
TEST(AnigifPlay, PlaysAnAddress)
{
    GifWriter w;
    w.header(2, 1, 0x80).table(2).loops(1).graphicControl(1, 6).image(0, 0, 2, 1, 0).image(0, 0, 2, 1, 1).trailer();
    const QByteArray gif(reinterpret_cast<const char*>(w.bytes().data()), static_cast<qsizetype>(w.bytes().size()));
    platform::test::CannedServer server({{"/a.gif", platform::test::ok(gif)}});

    // The complete event comes first, at 0 ms, and gives 30 x 15 twips for the 2 x 1 pixel header,
    // which is 15 twips per pixel on each side.
    const CapturedRun played = run({"play", server.url("/a.gif").toStdString(), "--seconds", "1"});
    EXPECT_EQ(played.code, ExitCode::Ok);
    EXPECT_EQ(played.out, "0 RemoteLoadComplete 30 15\n"
                          "80 FrameChanged 1 true\n"
                          "130 FrameChanged 2 true\n"
                          "130 LoopsEnded\n");
    // A path the server does not know fails the read, which prints a single failure event at 0 ms
    // and ends with InputUnreadable.
    const CapturedRun missing = run({"play", server.url("/missing.gif").toStdString()});
    EXPECT_EQ(missing.code, ExitCode::InputUnreadable);
    EXPECT_EQ(missing.out, "0 RemoteLoadFailure\n");
}

} // namespace
} // namespace vexmoro
