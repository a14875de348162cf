// Form2 on the offscreen platform with the virtual-clock scheduler: the
// reveal, the placement, the fade, the page and the animation it plays.

#define QTEST_QPA_MOUSE_HANDLING // mouse events go through the window, as the user's would

#include "popup/form2.h"

#include "anigif/control/uc_ani_gif.h"
#include "core/time/manual_scheduler.h"
#include "platform/test_support/recording_message_boxes.h"
#include "platform/widgets/message_boxes.h"
#include "platform/widgets/program_icon.h"
#include "platform/widgets/url_opener.h"
#include <anigif/ani_gif_widget.h>

#include <QAccessible>
#include <QIcon>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace vexmoro {
namespace {

using namespace std::chrono_literals;

struct RecordingUrlOpener final : platform::UrlOpener {
    std::vector<QUrl> opened;
    bool works = true;
    bool open(const QUrl& url) override
    {
        opened.push_back(url);
        return works;
    }
};

class Form2Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = new Form2({scheduler, messages, urls});
        form->setAttribute(Qt::WA_DeleteOnClose);
        form->Load();
        form->show();
    }
    void TearDown() override { delete form.data(); }

    core::ManualScheduler scheduler;
    platform::RecordingMessageBoxes messages;
    RecordingUrlOpener urls;
    QPointer<Form2> form;
};

// Designed at 3795 x 3780 twips: 253 x 252 pixels at 96 dpi. The band grows
// 10 rows a tick from the bottom row; the 26th tick shows it all and stops.
TEST_F(Form2Test, RisesTenRowsATick)
{
    EXPECT_EQ(form->size(), QSize(253, 252));
    EXPECT_EQ(form->visibleBand(), QRect(0, 251, 253, 1));
    EXPECT_EQ(form->mask().boundingRect(), QRect(0, 251, 253, 1));
    for (int n = 1; n <= 25; ++n) {
        scheduler.advance(10ms);
        EXPECT_EQ(form->visibleBand().height(), 1 + 10 * n) << n;
    }
    EXPECT_EQ(scheduler.activeTimers(), 2u) << "the reveal and the animation";
    scheduler.advance(10ms);
    EXPECT_EQ(form->RevealEdge(), -9);
    EXPECT_EQ(form->visibleBand(), form->rect());
    scheduler.advance(1000ms);
    EXPECT_EQ(form->RevealEdge(), -9) << "the reveal timer is off";
}

TEST(Form2Placement, LowerRightCornerOfTheWholeScreen)
{
    struct Case {
        QRect screen;
        QPoint expected;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {1667, 828}},
        {{0, 0, 800, 600}, {547, 348}},
        {{1920, 0, 1280, 1024}, {2947, 772}}, // a second screen to the right
    };
    for (const Case& c : cases)
        EXPECT_EQ(popupPosition(c.screen, {253, 252}), c.expected);
}

// The close picture sits over the animation's top right corner and above
// it; the part of the window not yet revealed takes no clicks.
TEST_F(Form2Test, ClosePictureLiesAboveTheAnimation)
{
    EXPECT_EQ(form->Picture1().geometry(), QRect(232, 7, 16, 14));
    EXPECT_EQ(form->childAt(QPoint(240, 14)), nullptr);
    scheduler.advance(260ms);
    EXPECT_EQ(form->childAt(QPoint(240, 14)), &form->Picture1());
    EXPECT_EQ(form->ucAniGIF1().geometry(), QRect(0, 0, 250, 250));
}

// The animation restored from the saved settings plays without being told.
TEST_F(Form2Test, PlaysTheSavedAnimation)
{
    const anigif::ucAniGIF& control = form->ucAniGIF1().control();
    EXPECT_EQ(control.FrameCount(), 20);
    EXPECT_EQ(control.Loops(), 0);
    scheduler.advance(20ms + 60ms);
    EXPECT_EQ(control.Action(), 1);
    EXPECT_EQ(control.CurrentFrame(), 2);
}

// Every click opens the page once, through the desktop, never a command
// line; a failure is told, and the popup goes on.
TEST_F(Form2Test, ClicksOpenThePage)
{
    scheduler.advance(300ms);
    QTest::mouseClick(&form->ucAniGIF1(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(&form->ucAniGIF1(), Qt::LeftButton, {}, QPoint(30, 200));
    EXPECT_EQ(urls.opened, (std::vector<QUrl>{advertisedPage(), advertisedPage()}));
    EXPECT_EQ(advertisedPage().scheme(), QStringLiteral("https"));
    EXPECT_TRUE(messages.shown.empty());
    urls.works = false;
    QTest::mouseClick(&form->ucAniGIF1(), Qt::LeftButton, {}, QPoint(100, 100));
    EXPECT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(form->isVisible());
}

// A screen reader finds a close button and a link to the page, and both
// work from the keyboard and by the reader's own press.
TEST_F(Form2Test, ControlsSpeakAndWorkWithoutTheMouse)
{
    scheduler.advance(300ms);
    QAccessibleInterface* animation = QAccessible::queryAccessibleInterface(&form->ucAniGIF1());
    QAccessibleInterface* close = QAccessible::queryAccessibleInterface(&form->Picture1());
    ASSERT_TRUE(animation && close);
    EXPECT_EQ(animation->role(), QAccessible::Link);
    EXPECT_EQ(animation->text(QAccessible::Name), QStringLiteral("打开网页"));
    EXPECT_EQ(animation->text(QAccessible::Description), advertisedPage().toString());
    EXPECT_EQ(close->role(), QAccessible::Button);
    EXPECT_EQ(close->text(QAccessible::Name), QStringLiteral("关闭"));

    animation->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::keyClick(&form->ucAniGIF1(), Qt::Key_Return);
    EXPECT_EQ(urls.opened, (std::vector<QUrl>{advertisedPage(), advertisedPage()}));
    EXPECT_TRUE(form->ucAniGIF1().focusPolicy() & Qt::TabFocus);
    EXPECT_TRUE(form->Picture1().focusPolicy() & Qt::TabFocus);

    QTest::keyClick(&form->Picture1(), Qt::Key_Space);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "Space on the close picture closes the popup";
}

// The popup has no caption bar, so its own icon was never set, and its
// "无法打开网页" box showed a generic one where every other box shows the
// program's.
TEST_F(Form2Test, ItsMessageBoxCarriesTheProgramIcon)
{
    const auto box = platform::makeMessageBox(form, QStringLiteral("提示"), QStringLiteral("无法打开网页"));
    const QImage expected = platform::programIcon().pixmap(32).toImage();
    ASSERT_FALSE(expected.isNull());
    EXPECT_EQ(box->windowIcon().pixmap(32).toImage(), expected);
}

// The close picture fades the window through 25 alpha steps, each with one
// turn of the message loop (other timers run) and a 10 ms sleep, then it goes.
TEST_F(Form2Test, CloseFadesThenDestroys)
{
    scheduler.advance(300ms);
    std::vector<int> alphas;
    int otherTicks = 0;
    scheduler.start(10ms, core::TimerRepeat::Repeat, [&] { ++otherTicks; });
    scheduler.setYieldHook([&] {
        if (form)
            alphas.push_back(static_cast<int>(std::lround(form->windowOpacity() * 255)));
    });
    QTest::mouseClick(&form->Picture1(), Qt::LeftButton, {}, QPoint(8, 7));
    std::vector<int> expected;
    for (int a = 255; a >= 15; a -= 10)
        expected.push_back(a);
    EXPECT_EQ(alphas, expected);
    EXPECT_EQ(scheduler.yieldCount(), 25);
    EXPECT_EQ(scheduler.slept(), 250ms);
    EXPECT_GE(otherTicks, 24);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

// A compositor shows a window as soon as it is mapped: before its first paint
// the popup showed at full size on black. It is transparent until Qt has
// painted it on the screen, then opaque.
TEST(Form2FirstPicture, TransparentUntilItsFirstPictureIsOnTheScreen)
{
    core::ManualScheduler scheduler;
    platform::RecordingMessageBoxes messages;
    RecordingUrlOpener urls;
    const QPointer<Form2> popup = showPopup({scheduler, messages, urls});
    EXPECT_TRUE(popup->isVisible());
    EXPECT_EQ(popup->windowOpacity(), 0.0);
    EXPECT_EQ(popup->ucAniGIF1().control().CurrentFrame(), 1) << "its first frame is ready to paint";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup.data()));
    QCoreApplication::processEvents();
    EXPECT_EQ(popup->windowOpacity(), 1.0);
    delete popup.data();
}

// Mode 0 does nothing; mode 2 slides the band down 10 rows a step, sleeping
// 10 ms a step without a turn of the message loop, until nothing shows.
TEST_F(Form2Test, OtherHideEffects)
{
    scheduler.advance(260ms);
    form->RunHideEffect(HideEffect::None);
    EXPECT_EQ(form->visibleBand(), form->rect());
    form->RunHideEffect(HideEffect::SlideDown);
    EXPECT_TRUE(form->visibleBand().isEmpty());
    EXPECT_EQ(form->RevealEdge(), 261);
    EXPECT_EQ(scheduler.slept(), 270ms);
    EXPECT_EQ(scheduler.yieldCount(), 0);
}

} // namespace
} // namespace vexmoro
