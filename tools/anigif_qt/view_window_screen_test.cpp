// anigif view on a small screen: Qt's offscreen platform given one screen of
// 800 x 600 pixels, before the test program's application is made.

#include "tools/anigif_qt/view_window.h"

#include "anigif/test_support/test_gif_writer.h"
#include "anigif/test_support/test_temp_dir.h"
#include "core/time/manual_scheduler.h"
#include "library/ani_gif_widget_p.h"
#include "platform/test_support/recording_message_boxes.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace vexmoro {
namespace {

using namespace std::chrono_literals;

// Static initialisation runs before GoogleTest makes the application.
[[maybe_unused]] const bool kSmallScreen =
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VEXMORO_TESTDATA_DIR "/small_screen.json");

// A GIF of 1165 x 859 opened a window taller than an 800-pixel screen, its
// status line off the screen.
TEST(ViewWindowScreen, NeverOpensLargerThanTheScreen)
{
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(free.size(), QSize(800, 600)) << "the offscreen platform's configured screen";
    struct Case {
        const char* name;
        QSize gif;
        bool fitted;
    };
    const Case cases[] = {
        {"large", {1165, 859}, true},
        {"wide and low", {3000, 40}, true},
        {"narrow and tall", {30, 2400}, true},
        {"small", {200, 100}, false},
    };
    anigif::test::TempDir dir;
    for (const Case& c : cases) {
        anigif::test::GifWriter w;
        w.header(c.gif.width(), c.gif.height(), 0x81).table(4).graphicControl(1, 10);
        w.image(0, 0, c.gif.width(), c.gif.height(), 1);
        const std::string name = std::string(c.name) + ".gif";
        const std::string file = dir.write(std::u8string(name.begin(), name.end()), w.trailer().bytes());

        core::ManualScheduler scheduler;
        platform::RecordingMessageBoxes messages;
        ViewWindow window(scheduler, messages);
        ASSERT_TRUE(window.open(file)) << c.name;
        window.show();
        EXPECT_TRUE(free.contains(window.frameGeometry())) << c.name;
        const QSize shown = anigif::AniGifWidgetPrivate::of(window.gif()).drawingArea().size();
        if (c.fitted) {
            EXPECT_TRUE(shown.width() < c.gif.width() || shown.height() < c.gif.height()) << c.name;
            // Shrunk, its proportions kept, to within a pixel.
            EXPECT_NEAR(double(shown.width()) / shown.height(), double(c.gif.width()) / c.gif.height(),
                        double(c.gif.width()) / c.gif.height() / std::min(shown.width(), shown.height()))
                << c.name;
            EXPECT_TRUE(window.statusText().endsWith(QStringLiteral(", opened smaller to fit the screen")))
                << c.name << ": " << window.statusText().toStdString();
        } else {
            EXPECT_EQ(shown, c.gif) << c.name;
            EXPECT_TRUE(window.statusText().endsWith(QStringLiteral(" px at 100 %"))) << c.name;
        }
    }
}

} // namespace
} // namespace vexmoro
