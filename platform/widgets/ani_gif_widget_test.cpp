#include "platform/widgets/ani_gif_widget.h"

#include "anigif/control/uc_ani_gif.h"
#include "anigif/test_support/test_gif_writer.h"
#include "core/time/manual_scheduler.h"
#include "platform/event_loop/qt_scheduler.h"
#include "platform/test_support/recording_message_boxes.h"
#include "platform/widgets/screen_twips.h"

#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace platform {

using core::ManualScheduler;
using core::Milliseconds;
namespace {

using namespace std::chrono_literals;
using anigif::test::Bytes;
using anigif::test::GifWriter;

constexpr int kWidth = 8;
constexpr int kHeight = 4;

// Colour entry i of the writer's table, as the screen shows it.
QRgb entryColour(unsigned i)
{
    return qRgb(static_cast<int>(i), static_cast<int>(255 - i), 7);
}

// kWidth x kHeight frames: frame k's top half is entry k % 4 and its bottom
// half entry (k + 1) % 4, so a picture shown upside down is told apart. Each
// frame stays delayCs hundredths of a second; index 0 is transparent when asked.
Bytes animation(unsigned frames, unsigned delayCs, std::optional<std::uint8_t> transparent = std::nullopt)
{
    GifWriter w;
    w.header(kWidth, kHeight, 0x81).table(4);
    for (unsigned k = 1; k <= frames; ++k) {
        std::vector<std::uint8_t> indices(kWidth * kHeight, static_cast<std::uint8_t>(k % 4));
        std::fill(indices.begin() + kWidth * kHeight / 2, indices.end(), static_cast<std::uint8_t>((k + 1) % 4));
        w.graphicControl(1, delayCs, transparent)
            .descriptor(0, 0, kWidth, kHeight)
            .raw(anigif::test::imageData(indices, 2));
    }
    return w.trailer().bytes();
}

bool load(anigif::ucAniGIF& control, const Bytes& bytes)
{
    const std::array<std::size_t, 1> counts{bytes.size()};
    return control.LoadAnimatedGIF_Array({counts, bytes});
}

// A shown widget of the GIF's size, at run time, on the virtual clock; GIFs
// load with every frame decoded at once.
class AniGifWidgetTest : public ::testing::Test {
protected:
    AniGifWidgetTest()
    {
        widget->resize(kWidth, kHeight);
        widget->control().setDelayAnimation(0);
        widget->control().setMinFrameDelay(10);
        widget->show();
    }

    // The widget as the screen shows it.
    QImage shown() { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    int framesShownSoFar() const { return static_cast<int>(frames.size()); }

    ManualScheduler scheduler;
    RecordingMessageBoxes messages;
    std::unique_ptr<AniGifWidget> widget = std::make_unique<AniGifWidget>(scheduler, messages);
    std::vector<std::pair<int, Milliseconds>> frames; // FrameChanged of the timer: frame, time
    QMetaObject::Connection recording = QObject::connect(
        widget.get(), &AniGifWidget::FrameChanged, [this](qint32 frame, bool viaTimer) {
            if (viaTimer)
                frames.emplace_back(frame, scheduler.now());
        });
};

// The timer runs the animation: each frame stays its delay, the picture
// shown is the new frame, right side up, and the events come as signals.
TEST_F(AniGifWidgetTest, PlayingWidgetAdvancesOnTheScheduler)
{
    ASSERT_TRUE(load(widget->control(), animation(3, 10)));
    EXPECT_EQ(widget->control().Action(), 1);
    EXPECT_EQ(shown().pixel(0, 0), entryColour(1));
    scheduler.advance(350ms);
    EXPECT_EQ(frames, (std::vector<std::pair<int, Milliseconds>>{{1, 100ms}, {2, 200ms}, {3, 300ms}}));
    EXPECT_EQ(widget->control().CurrentFrame(), 1);
    const QImage picture = shown();
    EXPECT_EQ(picture.pixel(0, 0), entryColour(1));
    EXPECT_EQ(picture.pixel(kWidth - 1, kHeight - 1), entryColour(2));
}

// A frame whose handlers take 30 ms (as drawing does) does not push the
// next one back: a timer armed inside a timer's call counts from that call.
TEST_F(AniGifWidgetTest, TimeSpentInATickDoesNotDelayTheNextFrame)
{
    QObject::connect(widget.get(), &AniGifWidget::FrameChanged, [this] { scheduler.sleep(30ms); });
    ASSERT_TRUE(load(widget->control(), animation(3, 10)));
    scheduler.advance(350ms);
    EXPECT_EQ(frames, (std::vector<std::pair<int, Milliseconds>>{{1, 100ms}, {2, 200ms}, {3, 300ms}}));
}

// The program's own scheduler: frames come from Qt's timers within a
// bounded wait.
TEST_F(AniGifWidgetTest, PlayingWidgetAdvancesOnTheQtScheduler)
{
    QtScheduler qtScheduler;
    AniGifWidget onQt(qtScheduler, messages);
    onQt.resize(kWidth, kHeight);
    onQt.control().setDelayAnimation(0);
    onQt.control().setMinFrameDelay(10);
    onQt.show();
    QSignalSpy changed(&onQt, &AniGifWidget::FrameChanged);
    ASSERT_TRUE(load(onQt.control(), animation(3, 1)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return changed.count() >= 4; }, 5000));
    EXPECT_EQ(onQt.control().Action(), 1);
}

TEST_F(AniGifWidgetTest, HideAndShowPauseAndResume)
{
    ASSERT_TRUE(load(widget->control(), animation(3, 10)));
    widget->hide();
    EXPECT_EQ(widget->control().Action(), 2);
    EXPECT_EQ(scheduler.activeTimers(), 0u);
    scheduler.advance(500ms);
    EXPECT_TRUE(frames.empty());
    widget->show();
    EXPECT_EQ(widget->control().Action(), 1);
    scheduler.advance(100ms);
    EXPECT_EQ(frames, (std::vector<std::pair<int, Milliseconds>>{{1, 600ms}}));
}

// A widget closed while it plays must leave nothing armed that would call
// into it afterwards.
TEST_F(AniGifWidgetTest, DestroyedWhilePlayingLeavesNoTimer)
{
    ASSERT_TRUE(load(widget->control(), animation(3, 10)));
    ASSERT_EQ(scheduler.activeTimers(), 1u);
    widget.reset();
    EXPECT_EQ(scheduler.activeTimers(), 0u);
    scheduler.advance(1s);
}

// A new timer with the same key replaces the old one; killing an absent
// timer does nothing; each timer gets the window and key it was armed with.
TEST_F(AniGifWidgetTest, TimersAreOneShotAndKeyedByWindowAndKey)
{
    static std::vector<std::pair<anigif::TimerKey, std::uint32_t>> calls;
    calls.clear();
    const anigif::TimerProc proc = [](anigif::WindowHandle, std::uint32_t message, anigif::TimerKey key,
                                      std::uint32_t time) {
        EXPECT_EQ(message, anigif::kTimerMessage);
        calls.emplace_back(key, time);
        return std::int32_t{0};
    };
    EXPECT_TRUE(widget->setTimer(1, 7, 50, proc));
    EXPECT_TRUE(widget->setTimer(1, 7, 80, proc));
    EXPECT_TRUE(widget->setTimer(2, 7, 30, proc));
    widget->killTimer(3, 7);
    EXPECT_FALSE(widget->setTimer(1, 8, 10, nullptr));
    scheduler.advance(200ms);
    EXPECT_EQ(calls, (std::vector<std::pair<anigif::TimerKey, std::uint32_t>>{{7, 30}, {7, 80}}));
    EXPECT_EQ(widget->armedTimers(), 0u);
}

struct MouseCase {
    const char* name;
    QEvent::Type type;
    QPointF at;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    std::string expected; // the events raised, with Button, Shift, X, Y in twips
};

std::string twips(double pixels, double factor)
{
    return std::to_string(static_cast<long>(std::floor(pixels * factor)));
}

// Mouse input reaches the events in twips, rounded down, with Button and
// Shift coded as the control's events carry them; a click is a left press
// and release inside, and the transparent parts take the mouse too.
TEST_F(AniGifWidgetTest, MouseInputReachesTheEventsInTwips)
{
    ASSERT_TRUE(load(widget->control(), animation(2, 10, 1)));
    widget->control().setStretch(2);
    widget->resize(80, 40);
    const TwipsPerPixel tpp = screenTwipsPerPixel(*widget);
    std::string raised;
    const auto point = [&](const char* name, qint16 button, qint16 shift, float x, float y) {
        raised += std::string(name) + " " + std::to_string(button) + " " + std::to_string(shift) + " "
                  + std::to_string(static_cast<long>(x)) + " " + std::to_string(static_cast<long>(y)) + ";";
    };
    QObject::connect(widget.get(), &AniGifWidget::MouseDown,
        [&](qint16 b, qint16 s, float x, float y) { point("down", b, s, x, y); });
    QObject::connect(
        widget.get(), &AniGifWidget::MouseUp, [&](qint16 b, qint16 s, float x, float y) { point("up", b, s, x, y); });
    QObject::connect(widget.get(), &AniGifWidget::MouseMove,
        [&](qint16 b, qint16 s, float x, float y) { point("move", b, s, x, y); });
    QObject::connect(widget.get(), &AniGifWidget::Click, [&] { raised += "click;"; });

    const std::string x = twips(10.5, tpp.x);
    const std::string y = twips(3.25, tpp.y);
    const std::string xy = " " + x + " " + y + ";";
    const MouseCase cases[] = {
        {"left press", QEvent::MouseButtonPress, {10.5, 3.25}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
            "down 1 0" + xy},
        {"move with the left button held", QEvent::MouseMove, {10.5, 3.25}, Qt::NoButton, Qt::LeftButton,
            Qt::NoModifier, "move 1 0" + xy},
        {"left release inside clicks", QEvent::MouseButtonRelease, {10.5, 3.25}, Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier, "up 1 0" + xy + "click;"},
        {"right press with Shift and Ctrl", QEvent::MouseButtonPress, {10.5, 3.25}, Qt::RightButton, Qt::RightButton,
            Qt::ShiftModifier | Qt::ControlModifier, "down 2 3" + xy},
        {"right release does not click", QEvent::MouseButtonRelease, {10.5, 3.25}, Qt::RightButton, Qt::NoButton,
            Qt::AltModifier, "up 2 4" + xy},
        {"middle press", QEvent::MouseButtonPress, {10.5, 3.25}, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier,
            "down 4 0" + xy},
        {"move with two buttons held", QEvent::MouseMove, {10.5, 3.25}, Qt::NoButton, Qt::MiddleButton | Qt::LeftButton,
            Qt::NoModifier, "move 5 0" + xy},
        {"left press", QEvent::MouseButtonPress, {0, 0}, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
            "down 1 0 0 0;"},
        {"left release outside does not click", QEvent::MouseButtonRelease, {90, 3}, Qt::LeftButton, Qt::NoButton,
            Qt::NoModifier, "up 1 0 " + twips(90, tpp.x) + " " + twips(3, tpp.y) + ";"},
    };
    for (const MouseCase& c : cases) {
        raised.clear();
        QMouseEvent event(c.type, c.at, widget->mapToGlobal(c.at), c.button, c.buttons, c.modifiers);
        QApplication::sendEvent(widget.get(), &event);
        EXPECT_EQ(raised, c.expected) << c.name;
    }
}

TEST_F(AniGifWidgetTest, DisabledWidgetTakesNoMouse)
{
    QSignalSpy down(widget.get(), &AniGifWidget::MouseDown);
    widget->control().setEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, {1, 1});
    EXPECT_EQ(down.count(), 0);
    widget->control().setEnabled(true);
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, {1, 1});
    EXPECT_EQ(down.count(), 1);
}

// Sizes in twips at the screen's resolution; the control's resize procedure
// runs on every resize of the widget and sizes it to the drawn picture.
TEST_F(AniGifWidgetTest, SizesAreTwipsAndResizingRefitsThePicture)
{
    ASSERT_TRUE(load(widget->control(), animation(2, 10)));
    const TwipsPerPixel tpp = screenTwipsPerPixel(*widget);
    EXPECT_EQ(widget->control().ActualWidth(), static_cast<int>(std::floor(kWidth * tpp.x)));
    EXPECT_EQ(widget->control().ActualHeight(), static_cast<int>(std::floor(kHeight * tpp.y)));
    widget->resize(40, 12); // Stretch 1: one scale, the smaller
    EXPECT_EQ(widget->size(), QSize(24, 12));
    widget->control().setStretch(4);
    EXPECT_EQ(widget->size(), QSize(kWidth, kHeight));
    const QImage picture = shown();
    EXPECT_EQ(picture.pixel(0, 0), entryColour(1));
    EXPECT_EQ(picture.pixel(0, kHeight - 1), entryColour(2));
}

struct PointerCase {
    const char* name;
    std::optional<std::int16_t> pointer;
    std::optional<std::optional<anigif::Picture>> icon;
    std::int32_t expectedPointer;
    Qt::CursorShape expectedShape;
};

anigif::Picture pngPicture()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return {std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

// Pointer codes become Qt's shapes, 99 the custom picture; a code the host
// does not have and a picture that does not decode are refused.
TEST_F(AniGifWidgetTest, PointerCodesAndTheCustomPointer)
{
    const PointerCase cases[] = {
        {"cross", 2, {}, 2, Qt::CrossCursor},
        {"hourglass", 11, {}, 11, Qt::WaitCursor},
        {"an unknown code is refused", 16, {}, 11, Qt::WaitCursor},
        {"custom without a picture", 99, {}, 99, Qt::ArrowCursor},
        {"custom picture", {}, std::optional{pngPicture()}, 99, Qt::BitmapCursor},
        {"undecodable picture is refused", {}, std::optional{anigif::Picture{{1, 2, 3}}}, 99, Qt::BitmapCursor},
        {"no picture puts the default back", {}, std::optional<anigif::Picture>{}, 0, Qt::ArrowCursor},
        {"default", 0, {}, 0, Qt::ArrowCursor},
    };
    for (const PointerCase& c : cases) {
        if (c.pointer)
            widget->control().setMousePointer(*c.pointer);
        if (c.icon)
            widget->control().setMouseIcon(*c.icon);
        EXPECT_EQ(widget->control().MousePointer(), c.expectedPointer) << c.name;
        EXPECT_EQ(widget->cursor().shape(), c.expectedShape) << c.name;
    }
    EXPECT_FALSE(widget->control().MouseIcon());
}

// Controls of one window share its handle, which needs no native window.
TEST_F(AniGifWidgetTest, ContainerWindowIsTheTopLevelWindow)
{
    QWidget window;
    AniGifWidget a(scheduler, messages, &window);
    AniGifWidget b(scheduler, messages, &window);
    window.show();
    ASSERT_TRUE(a.containerWindow());
    EXPECT_NE(*a.containerWindow(), 0u);
    EXPECT_EQ(a.containerWindow(), b.containerWindow());
    EXPECT_NE(a.containerWindow(), widget->containerWindow());
    EXPECT_EQ(a.internalWinId(), 0u);
}

TEST_F(AniGifWidgetTest, NoticesAndMessagesReachTheHost)
{
    QSignalSpy notices(widget.get(), &AniGifWidget::propertyNotice);
    widget->control().setStretch(2);
    widget->control().setLoops(3);
    ASSERT_EQ(notices.count(), 2);
    EXPECT_EQ(notices[0][0].toString(), "Stretch");
    EXPECT_EQ(notices[1][0].toString(), "Loops");
    EXPECT_EQ(widget->control().cb_Callback(7, 0, nullptr, true), nullptr);
    EXPECT_EQ(messages.shown, (std::vector<RecordingMessageBoxes::Shown>{{"Error in ucAniGIF.cb_Callback",
                                  "Callback address not found.", MessageIcon::Critical}}));
}

// Design mode: nothing plays, and the control outlines itself.
TEST_F(AniGifWidgetTest, DesignModeShowsTheFirstFrameAndTheOutline)
{
    widget->setHostMode(anigif::HostMode::Design);
    ASSERT_TRUE(load(widget->control(), animation(3, 10)));
    EXPECT_EQ(scheduler.activeTimers(), 0u);
    widget->resize(kWidth * 2, kHeight * 2); // Stretch 1: twice the extent
    const QImage picture = shown();
    const QRgb frame = widget->systemColor(6);
    EXPECT_EQ(picture.pixel(0, 0) & 0xFFFFFF,
              static_cast<QRgb>((frame & 0xFF) << 16 | (frame & 0xFF00) | (frame >> 16 & 0xFF)));
    EXPECT_EQ(picture.pixel(kWidth, kHeight / 2), entryColour(1));
}

} // namespace
} // namespace platform
