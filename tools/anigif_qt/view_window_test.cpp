/*
 * Drives ViewWindow with a ManualScheduler and recording message boxes, so frame timing moves only
 * when a test calls advance. The fixture writes a 20 × 10 GIF of three frames that loops twice.
 * Other tests build their own GIFs with GifWriter, open and show the window, and then read
 * statusText, the status label or the control's drawing area. Remote reads use a canned local HTTP
 * server and a port that was just closed, and wait in Qt's event loop for the background read.
 * Failures run through captureRun, so what goes to standard error can be compared with what the
 * window shows.
 */
#include "tools/anigif_qt/view_window.h"

#include "anigif/control/uc_ani_gif.h"
#include "anigif/test_support/test_gif_writer.h"
#include "anigif/test_support/test_temp_dir.h"
#include "core/time/manual_scheduler.h"
#include "library/ani_gif_widget_p.h"
#include "platform/test_support/recording_message_boxes.h"
#include "platform/test_support/test_http_server.h"
#include "tools/anigif_qt/qt_side.h"
#include "tools/captured_run.h"

#include <QLabel>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <utility>

namespace vexmoro {
namespace {

using namespace std::chrono_literals;
using anigif::test::GifWriter;

// Each test gets a fresh directory, scheduler and window. The window is declared last, so it is
// destroyed first, before the scheduler and message boxes it holds references to.
class ViewWindowTest : public ::testing::Test {
protected:
    ViewWindowTest()
    {
        GifWriter w;
        // Each of the three frames fills the whole canvas with palette index k, so consecutive
        // frames differ and the status can tell them apart.
        w.header(20, 10, 0x81).table(4).loops(2);
        for (std::uint8_t k = 1; k <= 3; ++k)
            w.graphicControl(1, 10).image(0, 0, 20, 10, k);
        gif = dir.write(u8"three.gif", w.trailer().bytes());
    }

    anigif::test::TempDir dir;
    std::string gif;
    core::ManualScheduler scheduler;
    platform::RecordingMessageBoxes messages;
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
    // The expected lines are cumulative: each step starts from the state the previous one left.
    // Playing on from frame 3 wraps to frame 1 and uses a loop (2 to 1). Stop puts back frame 1
    // and 2 loops.
    const Step steps[] = {
        {"playing",
         Qt::Key_unknown,
         {},
         100ms,
         "CurrentFrame 2 of 3 · Action 1 (playing) · LoopsRemaining 2\n"
         "Stretch 1 (fit) · Mirrored 0 (none) · 20 × 10 px at 100 %"},
        {"pause",
         Qt::Key_Space,
         {},
         300ms,
         "CurrentFrame 2 of 3 · Action 2 (paused) · LoopsRemaining 2\n"
         "Stretch 1 (fit) · Mirrored 0 (none) · 20 × 10 px at 100 %"},
        {"step",
         Qt::Key_N,
         {},
         0ms,
         "CurrentFrame 3 of 3 · Action 2 (paused) · LoopsRemaining 2\n"
         "Stretch 1 (fit) · Mirrored 0 (none) · 20 × 10 px at 100 %"},
        {"play",
         Qt::Key_P,
         {},
         100ms,
         "CurrentFrame 1 of 3 · Action 1 (playing) · LoopsRemaining 1\n"
         "Stretch 1 (fit) · Mirrored 0 (none) · 20 × 10 px at 100 %"},
        {"stop",
         Qt::Key_S,
         {},
         0ms,
         "CurrentFrame 1 of 3 · Action 0 (stopped) · LoopsRemaining 2\n"
         "Stretch 1 (fit) · Mirrored 0 (none) · 20 × 10 px at 100 %"},
        {"restart",
         Qt::Key_R,
         {},
         0ms,
         "CurrentFrame 1 of 3 · Action 1 (playing) · LoopsRemaining 2\n"
         "Stretch 1 (fit) · Mirrored 0 (none) · 20 × 10 px at 100 %"},
        {"stretch 4",
         Qt::Key_4,
         {},
         0ms,
         "CurrentFrame 1 of 3 · Action 1 (playing) · LoopsRemaining 2\n"
         "Stretch 4 (natural) · Mirrored 0 (none) · 20 × 10 px at 100 %"},
        {"mirror 3", Qt::Key_3, Qt::ControlModifier, 0ms,
         "CurrentFrame 1 of 3 · Action 1 (playing) · LoopsRemaining 2\n"
         "Stretch 4 (natural) · Mirrored 3 (both ways) · 20 × 10 px at 100 %"},
    };
    for (const Step& s : steps) {
        // Key_unknown marks a step that only lets time pass.
        if (s.key != Qt::Key_unknown)
            QTest::keyClick(&window, s.key, s.modifiers);
        scheduler.advance(s.then);
        EXPECT_EQ(window.statusText().toStdString(), s.status) << s.name;
    }
}

// Stretch modes refit the picture into the stage the window gives it.
TEST_F(ViewWindowTest, StretchKeysRefitThePictureToTheWindow)
{
    ASSERT_TRUE(window.open(gif));
    window.show();
    // Reads the rectangle the control draws into, through its private side, so the test sees the
    // fit and not the widget's own size.
    const auto drawn = [this] { return anigif::AniGifWidgetPrivate::of(window.gif()).drawingArea().size(); };
    const QSize natural = drawn();
    EXPECT_EQ(natural, QSize(20, 10));
    // The stage grows by 40 × 10 over the picture's 10-pixel height, so the height doubles. Fit
    // uses the smaller scale, here 2 from the height, which gives 40 × 20.
    window.resize(window.width() + 40, window.height() + 10);
    EXPECT_EQ(drawn(), QSize(40, 20)); // Stretch 1: one scale, the smaller
    QTest::keyClick(&window, Qt::Key_2);
    EXPECT_EQ(drawn(), QSize(window.width(), 20)); // fills the stage
    QTest::keyClick(&window, Qt::Key_4);
    EXPECT_EQ(drawn(), natural);
}

// LoopsRemaining read 2147483647 for a GIF that loops for ever; the scale
// the picture shows at follows the window.
TEST_F(ViewWindowTest, StatusGivesReadableValues)
{
    GifWriter w;
    // loops(0) makes the GIF repeat without end, which the status tells as a word instead of a
    // count.
    w.header(20, 10, 0x81).table(4).loops(0);
    for (std::uint8_t k = 1; k <= 2; ++k)
        w.graphicControl(1, 10).image(0, 0, 20, 10, k);
    ASSERT_TRUE(window.open(dir.write(u8"endless.gif", w.trailer().bytes())));
    window.show();
    scheduler.advance(20ms);
    EXPECT_EQ(window.statusText().section(QLatin1Char('\n'), 0, 0).toStdString(),
              "CurrentFrame 1 of 2 · Action 1 (playing) · LoopsRemaining endless");
    window.resize(window.width(), window.height() + 10); // a stage twice as high
    EXPECT_EQ(window.statusText().section(QLatin1Char('\n'), 1).toStdString(),
              "Stretch 1 (fit) · Mirrored 0 (none) · 20 × 10 px at 200 %");
    // Stretch 2 scales each axis on its own. The stage is as wide as the window, so the width
    // scale is window.width() / 20 × 100 %, written as width × 5. The height stays at 200 % from
    // the resize.
    QTest::keyClick(&window, Qt::Key_2);
    EXPECT_EQ(window.statusText().section(QLatin1Char('\n'), 1).toStdString(),
              "Stretch 2 (fill) · Mirrored 0 (none) · 20 × 10 px at " + std::to_string(window.width() * 5)
                  + " % × 200 %");
}

// The status label was laid out anew for every frame, which cost more than
// drawing a small GIF: while playing it now follows at most five times a
// second, and always ends on the frame shown.
TEST_F(ViewWindowTest, StatusLabelFollowsFramesAtAReadableRate)
{
    GifWriter w;
    w.header(20, 10, 0x81).table(4).loops(0);
    for (std::uint8_t k = 1; k <= 3; ++k)
        w.graphicControl(2, 10).image(0, 0, 20, 10, k); // 20 ms a frame
    ASSERT_TRUE(window.open(dir.write(u8"fast.gif", w.trailer().bytes())));
    window.show();
    const auto* label = window.findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_NE(label, nullptr);
    scheduler.advance(20ms);
    int changes = 0;
    QString shown = label->text();
    // Twenty samples, one per 10 ms step, make 200 ms. The assert fails if the label shows a
    // status that statusText has not had within that time.
    std::deque<QString> lastFifth; // the status over the last 200 ms
    for (int ms = 0; ms < 1000; ms += 10) {
        scheduler.advance(10ms);
        changes += std::exchange(shown, label->text()) != shown;
        lastFifth.push_back(window.statusText());
        if (lastFifth.size() > 20)
            lastFifth.pop_front();
        ASSERT_TRUE(std::find(lastFifth.begin(), lastFifth.end(), shown) != lastFifth.end()) << "stale at " << ms;
    }
    // A second of 20 ms frames is 50 frames. At most one label update per interval gives about
    // five changes, and 4 to 6 allows for where the interval boundaries fall in the loop.
    EXPECT_GE(changes, 4);
    EXPECT_LE(changes, 6);
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(label->text(), window.statusText()) << "a key shows at once";
}

// The status label asked the window for room: a frame number gaining a digit
// or a long reason made the window wider while the GIF played.
TEST_F(ViewWindowTest, WindowNeverChangesSizeByItself)
{
    GifWriter w;
    w.header(20, 10, 0x81).table(4).loops(0);
    for (std::uint8_t k = 1; k <= 12; ++k)
        w.graphicControl(1, 10).image(0, 0, 20, 10, k);
    ASSERT_TRUE(window.open(dir.write(u8"twelve.gif", w.trailer().bytes())));
    window.show();
    // Delivers posted events such as layout requests, so any size change the status label would
    // cause happens before the size is compared.
    QCoreApplication::sendPostedEvents();
    const QSize opened = window.size();
    scheduler.advance(20ms);
    for (int frame = 2; frame <= 12; ++frame) {
        scheduler.advance(100ms);
        QCoreApplication::sendPostedEvents();
        ASSERT_EQ(window.size(), opened) << "at frame " << frame;
    }
    // Narrowing to a third checks that the window accepts a user resize and that 300 ms more of
    // play does not undo it.
    window.resize(opened.width() / 3, opened.height());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.size(), QSize(opened.width() / 3, opened.height())) << "the user may make it narrower";
    scheduler.advance(300ms);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(window.size(), QSize(opened.width() / 3, opened.height()));
}

// A remote read told "RemoteLoadFailure" alone for a 404, a refused
// connection and a page that is not a GIF, and its size in twips without a unit.
TEST(ViewWindowRemote, StatusTellsHowTheReadWent)
{
    // The announced Content-Length of /huge.gif alone is over the 67108864-byte limit named in its
    // expected text. Only the GIF signature follows it.
    anigif::test::GifWriter w;
    w.header(100, 80, 0x81).table(4).graphicControl(1, 10).image(0, 0, 100, 80, 1);
    const auto& bytes = w.trailer().bytes();
    const QByteArray gif(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
    platform::test::CannedServer server({
        {"/a.gif", platform::test::ok(gif)},
        {"/page.html", platform::test::ok("<html>no picture here</html>")},
        {"/huge.gif", "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\nGIF89a"},
    });
    QTcpServer closed; // a port that was open a moment ago refuses connections
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString refused = QStringLiteral("http://127.0.0.1:%1/a.gif").arg(closed.serverPort());
    closed.close();
    // The system's words, in the language of the test program's translations.
    const QString refusedWords = QCoreApplication::translate("QHttp", "Connection refused");
    struct Case {
        const char* name;
        QString url;
        QString told;
    };
    // The size is told in pixels and in twips: 100 × 80 px at 15 twips a pixel gives 1500 × 1200.
    const Case cases[] = {
        {"a GIF", server.url("/a.gif"), QStringLiteral("RemoteLoadComplete 100 × 80 px (1500 × 1200 twips)")},
        {"not found", server.url("/missing.gif"), QStringLiteral("RemoteLoadFailure: HTTP status 404 Not Found")},
        {"connection refused", refused, QStringLiteral("RemoteLoadFailure: ") + refusedWords},
        {"not a GIF", server.url("/page.html"), QStringLiteral("RemoteLoadFailure: not a GIF")},
        {"too large", server.url("/huge.gif"), QStringLiteral("RemoteLoadFailure: larger than 67108864 bytes")},
    };
    for (const Case& c : cases) {
        core::ManualScheduler scheduler;
        platform::RecordingMessageBoxes messages;
        ViewWindow window(scheduler, messages);
        // open returns at once for an address because the read goes on in the background. Until it
        // ends, the status ends in "reading" and the URL.
        ASSERT_TRUE(window.open(c.url.toStdString())) << c.name;
        EXPECT_TRUE(window.statusText().endsWith(QStringLiteral(" · reading ") + c.url)) << c.name;
        // The last " · "-separated field of the status, where the read's outcome replaces the
        // reading notice.
        const auto told = [&] { return window.statusText().section(QStringLiteral(" · "), -1); };
        // qWaitFor runs Qt's event loop for up to five seconds while the network read completes.
        // The scheduler is never advanced here.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !told().startsWith(QLatin1String("reading")); }, 5000)) << c.name;
        QTest::qWait(20); // what follows the event
        EXPECT_EQ(told().toStdString(), c.told.toStdString()) << c.name;
    }
}

// From a launcher nobody reads standard error: a file that does not load
// still opens the window, which shows the same lines the command prints.
TEST_F(ViewWindowTest, AFileThatDoesNotLoadOpensTheWindowWithTheReason)
{
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    };
    // The missing file is never written. text.gif exists but holds five ASCII bytes, so it is read
    // and then refused as not a GIF.
    const Case cases[] = {
        {"missing", (dir.path() / "missing.gif").string(), "cannot read the file"},
        {"not a GIF", dir.write(u8"text.gif", std::vector<std::uint8_t>{'h', 'e', 'l', 'l', 'o'}), "not a GIF"},
    };
    for (const Case& c : cases) {
        // A window of its own for each case, sharing the fixture's scheduler and message boxes.
        ViewWindow failed{scheduler, messages};
        const CapturedRun run = captureRun([&](std::FILE*, std::FILE* err) {
            return failed.openOrTellWhy(c.file, err) ? ExitCode::Ok : ExitCode::InputUnreadable;
        });
        EXPECT_EQ(run.code, ExitCode::InputUnreadable) << c.name;
        const QString shown = failed.statusText();
        // Standard error gets exactly the status text plus a final newline, so the terminal and
        // the window tell the same lines.
        EXPECT_EQ(shown.toStdString() + "\n", run.err) << c.name;
        EXPECT_TRUE(shown.contains(QString::fromUtf8(c.reason))) << c.name;
        EXPECT_TRUE(shown.endsWith(QStringLiteral("the GIF does not load"))) << c.name;
        EXPECT_FALSE(failed.windowTitle().isEmpty()) << c.name;
        // A resize updates the status. The stored reason must stay, and must not be replaced by
        // the control's values.
        failed.resize(failed.width() + 40, failed.height());
        EXPECT_EQ(failed.statusText(), shown) << c.name << ": a resize keeps the reason";
    }
}

// open refuses a missing file. The words "view" alone name no file, so runAnigif ends with
// ExitCode::Usage.
TEST_F(ViewWindowTest, RefusesWhatDoesNotLoadAndWrongWords)
{
    EXPECT_FALSE(window.open((dir.path() / "missing.gif").string()));
    const std::vector<std::string_view> noFile{"view"};
    const CapturedRun run =
        captureRun([&](std::FILE* out, std::FILE* err) { return runAnigif(noFile, out, err, runQtSide); });
    EXPECT_EQ(run.code, ExitCode::Usage);
}

} // namespace
} // namespace vexmoro
