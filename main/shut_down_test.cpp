// The program's two windows and its end: it ends when none of its windows is
// left, whichever of the two closes last.

#include "main/form1.h"

#include "anigif/control/uc_ani_gif.h"
#include "core/time/manual_scheduler.h"
#include "platform/test_support/recording_message_boxes.h"
#include "platform/test_support/scripted_file_dialogs.h"
#include "platform/widgets/url_opener.h"
#include "popup/form2.h"
#include <anigif/ani_gif_widget.h>

#include <QApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace vexmoro {
namespace {

using namespace std::chrono_literals;

struct NoUrls final : platform::UrlOpener {
    bool open(const QUrl&) override { return true; }
};

// Qt leaves tool windows out when it looks for the last window: closing the
// main window while the popup showed ended the program, and the popup with it.
TEST(ShutDown, ProgramEndsWhenItsLastWindowClosesWhicheverThatIs)
{
    enum class First { MainWindow, Popup };
    struct Case {
        const char* name;
        First first;
    };
    const Case cases[] = {{"main window, then popup", First::MainWindow}, {"popup, then main window", First::Popup}};
    for (const Case& c : cases) {
        QTemporaryDir folder;
        core::ManualScheduler scheduler;
        platform::RecordingMessageBoxes messages;
        platform::ScriptedFileDialogs dialogs;
        NoUrls urls;
        QPointer<Form2> popup;
        Form1 form({scheduler, messages, dialogs,
                    [&] {
                        popup = showPopup({scheduler, messages, urls});
                    }},
                   folder.path());
        form.Load();
        scheduler.advance(5000ms + 300ms); // Timer2, then the popup's rise
        ASSERT_TRUE(popup && popup->isVisible()) << c.name;
        QWidget* firstWindow = c.first == First::MainWindow ? static_cast<QWidget*>(&form) : popup.data();

        // Each step runs from the event loop, where a quit takes effect; a
        // quit after the first close ends the loop before the second step.
        bool runningAfterFirstClose = false;
        bool popupPlayingAlone = false;
        QTimer firstStep, secondStep, giveUp;
        for (QTimer* timer : {&firstStep, &secondStep, &giveUp})
            timer->setSingleShot(true);
        QObject::connect(&firstStep, &QTimer::timeout, [&] {
            firstWindow->close();
            secondStep.start(50);
        });
        QObject::connect(&secondStep, &QTimer::timeout, [&] {
            runningAfterFirstClose = true;
            if (popup) {
                const std::int32_t frame = popup->ucAniGIF1().control().CurrentFrame();
                scheduler.advance(200ms);
                popupPlayingAlone = popup->isVisible() && popup->ucAniGIF1().control().CurrentFrame() != frame;
            }
            (c.first == First::MainWindow ? static_cast<QWidget*>(popup.data()) : &form)->close();
        });
        QObject::connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        firstStep.start(0);
        giveUp.start(10000);
        EXPECT_EQ(QApplication::exec(), 0) << c.name;
        EXPECT_TRUE(runningAfterFirstClose) << c.name;
        if (c.first == First::MainWindow) {
            EXPECT_TRUE(popupPlayingAlone) << c.name << ": the popup stays on the screen, playing";
        }
        EXPECT_TRUE(popup.isNull()) << c.name << ": the popup deletes itself once closed";
    }
}

} // namespace
} // namespace vexmoro
