/*
 * Tests the view window against a three-frame 20 by 10 GIF written to a temporary directory. A
 * manual scheduler moves time only when the test advances it. The tests cover the playback keys
 * with the status line after each, the widget's size under Stretch modes as the window grows, and
 * refusals.
 */
#include "tools/anigif/view_window.h"

#include "anigif/control/uc_ani_gif.h"
#include "anigif/decode/test_gif_writer.h"
#include "anigif/decode/test_temp_dir.h"
#include "platform/widgets/ani_gif_widget.h"
#include "platform/time/manual_scheduler.h"
#include "platform/test_support/recording_message_boxes.h"
#include "tools/anigif/qt_side.h"
#include "tools/captured_run.h"

#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace vexmoro {
namespace {

using namespace std::chrono_literals;
using anigif::test::GifWriter;

class ViewWindowTest : public ::testing::Test {
protected:
    ViewWindowTest()
    {
        GifWriter w;
        // Each of the three frames is a full 20 by 10 image after its own graphic control block.
        // The loop count of 2 is what the status shows as LoopsRemaining 2.
        w.header(20, 10, 0x81).table(4).loops(2);
        for (std::uint8_t k = 1; k <= 3; ++k)
            w.graphicControl(1, 10).image(0, 0, 20, 10, k);
        gif = dir.write(u8"three.gif", w.trailer().bytes());
    }

    anigif::test::TempDir dir;
    std::string gif;
    platform::ManualScheduler scheduler;
    platform::RecordingMessageBoxes messages;
    // Declared last, so it is built after, and destroyed before, the scheduler and message boxes
    // it refers to.
    ViewWindow window{scheduler, messages};
};

// The keys reach the control and the status line follows every change, the
// timer's included.
TEST_F(ViewWindowTest, KeysDriveTheControlAndTheStatusLineFollows)
{
    ASSERT_TRUE(window.open(gif));
    window.show();
    scheduler.advance(20ms); // the deferred decoding
    struct Step {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::chrono::milliseconds then;
        const char* status;
    };
    // The steps run in order, each from the state the last one left. After decoding and 100 ms of
    // play the control is at frame 2. It stays there through 300 ms paused, and a step moves it to
    // 3. Then 100 ms of play wraps it to frame 1 with LoopsRemaining down to 1, and Stop puts it
    // back at 2.
    const Step steps[] = {
        {"playing", Qt::Key_unknown, {}, 100ms,
            "CurrentFrame 2 of 3 · Action 1 (playing) · LoopsRemaining 2 · Stretch 1 · Mirrored 0"},
        {"pause", Qt::Key_Space, {}, 300ms,
            "CurrentFrame 2 of 3 · Action 2 (paused) · LoopsRemaining 2 · Stretch 1 · Mirrored 0"},
        {"step", Qt::Key_N, {}, 0ms,
            "CurrentFrame 3 of 3 · Action 2 (paused) · LoopsRemaining 2 · Stretch 1 · Mirrored 0"},
        {"play", Qt::Key_P, {}, 100ms,
            "CurrentFrame 1 of 3 · Action 1 (playing) · LoopsRemaining 1 · Stretch 1 · Mirrored 0"},
        {"stop", Qt::Key_S, {}, 0ms,
            "CurrentFrame 1 of 3 · Action 0 (stopped) · LoopsRemaining 2 · Stretch 1 · Mirrored 0"},
        {"restart", Qt::Key_R, {}, 0ms,
            "CurrentFrame 1 of 3 · Action 1 (playing) · LoopsRemaining 2 · Stretch 1 · Mirrored 0"},
        {"stretch 4", Qt::Key_4, {}, 0ms,
            "CurrentFrame 1 of 3 · Action 1 (playing) · LoopsRemaining 2 · Stretch 4 · Mirrored 0"},
        {"mirror 3", Qt::Key_3, Qt::ControlModifier, 0ms,
            "CurrentFrame 1 of 3 · Action 1 (playing) · LoopsRemaining 2 · Stretch 4 · Mirrored 3"},
    };
    for (const Step& s : steps) {
        if (s.key != Qt::Key_unknown)
            QTest::keyClick(&window, s.key, s.modifiers);
        scheduler.advance(s.then);
        EXPECT_EQ(window.statusText().toStdString(), s.status) << s.name;
    }
}

// Stretch modes refit the widget into the stage the window gives it.
TEST_F(ViewWindowTest, StretchKeysRefitThePictureToTheWindow)
{
    ASSERT_TRUE(window.open(gif));
    window.show();
    const QSize natural = window.gif().size();
    EXPECT_EQ(natural, QSize(20, 10));
    // The expected 40 by 20 is Stretch 1's smaller scale of 2 once the stage has grown from 10 to
    // 20 pixels high.
    window.resize(window.width() + 40, window.height() + 10);
    EXPECT_EQ(window.gif().size(), QSize(40, 20)); // Stretch 1: one scale, the smaller
    QTest::keyClick(&window, Qt::Key_2);
    EXPECT_EQ(window.gif().size(), QSize(window.width(), 20)); // fills the stage
    QTest::keyClick(&window, Qt::Key_4);
    // Under Stretch 4 the widget keeps the GIF's own size even though fitToStage offers it the
    // whole stage.
    EXPECT_EQ(window.gif().size(), natural);
}

TEST_F(ViewWindowTest, RefusesWhatDoesNotLoadAndWrongWords)
{
    // With view and no file the command table gives a usage error before any window or display
    // check.
    EXPECT_FALSE(window.open((dir.path() / "missing.gif").string()));
    const std::vector<std::string_view> noFile{"view"};
    const CapturedRun run =
        captureRun([&](std::FILE* out, std::FILE* err) { return runAnigif(noFile, out, err, runQtSide); });
    EXPECT_EQ(run.code, ExitCode::Usage);
}

} // namespace
} // namespace vexmoro
