// The widget: what it adds to the control (drawing on screen, timers on a
// scheduler, the mouse and its pointer, background reads, message boxes) and
// its Qt face (properties and their NOTIFY signals, slots, events as
// signals, layouts, handlers that delete it).

#include "library/ani_gif_widget_p.h"

#include "anigif/test_support/test_gif_writer.h"
#include "core/time/manual_scheduler.h"
#include "platform/event_loop/qt_scheduler.h"
#include "platform/test_support/recording_message_boxes.h"
#include "platform/test_support/test_http_server.h"
#include "platform/widgets/screen_twips.h"

#include <QBuffer>
#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace anigif {
namespace {

using namespace std::chrono_literals;
using test::Bytes;
using test::GifWriter;

constexpr int kWidth = 8;
constexpr int kHeight = 6;

QColor entryColour(unsigned i)
{
    return QColor(static_cast<int>(i), static_cast<int>(255 - i), 7);
}

// kWidth x kHeight frames: frame k's top half is entry k % 4 and its bottom
// half entry (k + 1) % 4, so that a picture shown upside down is told apart.
// Each stays delayCs hundredths of a second; loops passes when given; index
// 0 is transparent when asked.
QByteArray animation(unsigned frames, unsigned delayCs = 2, std::optional<unsigned> loops = std::nullopt,
                     std::optional<std::uint8_t> transparent = std::nullopt)
{
    GifWriter w;
    w.header(kWidth, kHeight, 0x81).table(4);
    if (loops)
        w.loops(*loops);
    for (unsigned k = 1; k <= frames; ++k) {
        std::vector<std::uint8_t> indices(kWidth * kHeight, static_cast<std::uint8_t>(k % 4));
        std::fill(indices.begin() + kWidth * kHeight / 2, indices.end(), static_cast<std::uint8_t>((k + 1) % 4));
        w.graphicControl(1, delayCs, transparent).descriptor(0, 0, kWidth, kHeight).raw(test::imageData(indices, 2));
    }
    const Bytes& bytes = w.trailer().bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A widget on the test's scheduler and message boxes, owned by the caller.
std::unique_ptr<AniGifWidget> madeWidget(core::Scheduler& scheduler, platform::MessageBoxes& messages,
                                         HostMode mode = HostMode::Run)
{
    return std::unique_ptr<AniGifWidget>(AniGifWidgetPrivate::create(scheduler, messages, nullptr, mode));
}

QSize drawn(AniGifWidget& widget)
{
    return AniGifWidgetPrivate::of(widget).drawingArea().size();
}

// Writes bytes as the file name in dir; its path.
QString writtenFile(const QTemporaryDir& dir, const char* name, const QByteArray& bytes)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    return path;
}

// Counts a property's NOTIFY signal by the property's name.
std::unique_ptr<QSignalSpy> notifySpy(QObject& object, const char* property)
{
    const QMetaObject* meta = object.metaObject();
    const QMetaProperty p = meta->property(meta->indexOfProperty(property));
    return std::make_unique<QSignalSpy>(&object, p.notifySignal());
}

// Deletes its parent, the widget, when the signal it is connected to comes.
// A slot of no arguments takes any of the widget's signals.
class DeleteOnSignal : public QObject {
    Q_OBJECT
public:
    explicit DeleteOnSignal(AniGifWidget* widget)
        : QObject(widget)
        , m_widget(widget)
    {
    }
public slots:
    void deleteWidget() { delete m_widget; }

private:
    AniGifWidget* m_widget;
};

// On the virtual clock, at run time, shown at the GIF's size; every frame is
// decoded as the load runs unless a test says otherwise.
class AniGifWidgetTest : public ::testing::Test {
protected:
    AniGifWidgetTest()
    {
        widget->setDelayAnimation(0);
        widget->setMinFrameDelay(10);
        widget->resize(kWidth, kHeight);
        widget->show();
    }

    // The pixel the screen shows at (x, y) of the widget.
    QColor shownAt(int x, int y) { return widget->grab().toImage().pixelColor(x, y); }
    AniGifWidgetPrivate& host() { return AniGifWidgetPrivate::of(*widget); }

    core::ManualScheduler scheduler;
    platform::RecordingMessageBoxes messages;
    std::unique_ptr<AniGifWidget> widget = madeWidget(scheduler, messages);
    std::vector<std::pair<int, core::Milliseconds>> frames; // frameChanged of the timer: frame, time
    QMetaObject::Connection recording =
        QObject::connect(widget.get(), &AniGifWidget::frameChanged, [this](int frame, bool viaTimer) {
            if (viaTimer)
                frames.emplace_back(frame, scheduler.now());
        });
};

struct Assignment {
    const char* name;
    const char* property;
    QVariant value;
    QVariant reads;
    int notices;
};

// Each assignment through Qt's property system lands in the control and
// announces a change only when the value read changes.
TEST_F(AniGifWidgetTest, PropertiesReadBackAndAnnounceOnlyChanges)
{
    ASSERT_TRUE(widget->loadData(animation(3)));
    const std::vector<Assignment> cases{
        {"stretch fills", "stretch", int{AniGifWidget::Fill}, int{AniGifWidget::Fill}, 1},
        {"stretch unchanged", "stretch", int{AniGifWidget::Proportional}, int{AniGifWidget::Proportional}, 0},
        {"stretch out of range", "stretch", 5, int{AniGifWidget::Proportional}, 0},
        {"mirror both ways", "mirrored", int{AniGifWidget::MirrorBoth}, int{AniGifWidget::MirrorBoth}, 1},
        {"min delay clamps up", "minFrameDelay", 5, 10, 0},
        {"min delay clamps down", "minFrameDelay", 40000, 32700, 1},
        {"stepped delay below one is off", "steppedDelay", -7, 0, 0},
        {"stepped delay", "steppedDelay", 70, 70, 1},
        {"loops take the absolute value", "loops", -3, 3, 1},
        {"delay animation", "delayAnimation", 2, 2, 1},
        {"delay animation out of range", "delayAnimation", 7, 0, 0},
        {"offset x", "offsetX", 5, 5, 1},
        {"offset y", "offsetY", -2, -2, 1},
        {"background colour", "solidBkgColor", QColor(1, 2, 3), QColor(1, 2, 3), 1},
        {"background colour used", "solidBkgColorUsed", true, true, 1},
    };
    for (const Assignment& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<AniGifWidget> fresh = madeWidget(scheduler, messages);
        fresh->setDelayAnimation(0);
        fresh->setMinFrameDelay(10);
        ASSERT_TRUE(fresh->loadData(animation(3)));
        const auto spy = notifySpy(*fresh, c.property);
        ASSERT_TRUE(spy->isValid());
        fresh->setProperty(c.property, c.value);
        // Enumerations read back as their own type: compared by number.
        if (c.reads.typeId() == QMetaType::Int)
            EXPECT_EQ(fresh->property(c.property).toInt(), c.reads.toInt());
        else
            EXPECT_EQ(fresh->property(c.property), c.reads);
        EXPECT_EQ(spy->count(), c.notices);
    }
}

TEST_F(AniGifWidgetTest, BackgroundColourCrossesAsTheControlsColourValue)
{
    widget->setSolidBkgColor(QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(widget->control().SolidBkgColor(), 0x332211);
    widget->control().setSolidBkgColor(0x00CCBBAA);
    EXPECT_EQ(widget->solidBkgColor(), QColor(0xAA, 0xBB, 0xCC));
}

// Playback moves the read-only properties without any call from the
// program: each move must still reach their NOTIFY signals.
TEST_F(AniGifWidgetTest, PlaybackAnnouncesTheFrameAndState)
{
    QSignalSpy frames(widget.get(), &AniGifWidget::currentFrameChanged);
    QSignalSpy counts(widget.get(), &AniGifWidget::frameCountChanged);
    QSignalSpy states(widget.get(), &AniGifWidget::actionChanged);
    ASSERT_TRUE(widget->loadData(animation(4)));
    EXPECT_EQ(widget->frameCount(), 4);
    EXPECT_EQ(widget->action(), AniGifWidget::Playing);
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.at(0).at(0), 4);
    ASSERT_EQ(states.count(), 1);

    scheduler.advance(20ms);
    scheduler.advance(20ms);
    scheduler.advance(20ms);
    scheduler.advance(20ms);
    std::vector<int> shown;
    for (const QList<QVariant>& signal : frames)
        shown.push_back(signal.at(0).toInt());
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 1}));
    EXPECT_EQ(widget->currentFrame(), 1);
}

TEST_F(AniGifWidgetTest, SlotsRunThePlaybackCommands)
{
    ASSERT_TRUE(widget->loadData(animation(4)));
    QSignalSpy changed(widget.get(), &AniGifWidget::frameChanged);
    widget->pause();
    EXPECT_EQ(widget->action(), AniGifWidget::Paused);
    widget->step();
    EXPECT_EQ(widget->currentFrame(), 2);
    EXPECT_EQ(widget->action(), AniGifWidget::Paused);
    widget->play();
    EXPECT_EQ(widget->action(), AniGifWidget::Playing);
    widget->stop();
    EXPECT_EQ(widget->currentFrame(), 1);
    EXPECT_EQ(widget->action(), AniGifWidget::Stopped);
    widget->restart();
    EXPECT_EQ(widget->action(), AniGifWidget::Playing);
    widget->setProperty("action", AniGifWidget::Paused);
    EXPECT_EQ(widget->action(), AniGifWidget::Paused);
    // step, stop and restart each draw a frame by command.
    ASSERT_EQ(changed.count(), 3);
    for (const QList<QVariant>& signal : changed)
        EXPECT_FALSE(signal.at(1).toBool());
}

TEST_F(AniGifWidgetTest, LoopsEndedLeavesTheWidgetStoppedAndSaysSo)
{
    ASSERT_TRUE(widget->loadData(animation(2, 2, 1)));
    EXPECT_EQ(widget->loops(), 1);
    QSignalSpy ended(widget.get(), &AniGifWidget::loopsEnded);
    QSignalSpy states(widget.get(), &AniGifWidget::actionChanged);
    QSignalSpy remaining(widget.get(), &AniGifWidget::loopsRemainingChanged);
    for (int i = 0; i < 10 && ended.isEmpty(); ++i)
        scheduler.advance(20ms);
    ASSERT_EQ(ended.count(), 1);
    EXPECT_EQ(widget->action(), AniGifWidget::Stopped);
    ASSERT_FALSE(states.isEmpty());
    EXPECT_EQ(states.last().at(0).value<AniGifWidget::PlayState>(), AniGifWidget::Stopped);
    EXPECT_FALSE(remaining.isEmpty());
}

// While frames after the first are still being decoded the control marks its
// mirror style; the property shows the style alone, and the end of decoding,
// which raises no event, still announces what it changed.
TEST_F(AniGifWidgetTest, DeferredDecodingShowsTheStyleAndAnnouncesItsEnd)
{
    widget->setDelayAnimation(1);
    widget->setMirrored(AniGifWidget::MirrorLeftRight);
    ASSERT_TRUE(widget->loadData(animation(3)));
    EXPECT_NE(widget->control().Mirrored(), 1) << "the control marks deferred decoding";
    EXPECT_EQ(widget->mirrored(), AniGifWidget::MirrorLeftRight);
    QSignalSpy mirrored(widget.get(), &AniGifWidget::mirroredChanged);
    scheduler.advance(20ms);
    EXPECT_EQ(widget->control().Mirrored(), 1);
    EXPECT_EQ(mirrored.count(), 0);
    EXPECT_EQ(widget->mirrored(), AniGifWidget::MirrorLeftRight);
}

TEST_F(AniGifWidgetTest, AFailedLoadEmptiesTheWidgetAndSaysSo)
{
    ASSERT_TRUE(widget->loadData(animation(3)));
    QSignalSpy counts(widget.get(), &AniGifWidget::frameCountChanged);
    QSignalSpy frames(widget.get(), &AniGifWidget::currentFrameChanged);
    EXPECT_FALSE(widget->loadData(QByteArrayLiteral("GIF89a but not a picture")));
    EXPECT_EQ(widget->frameCount(), 0);
    EXPECT_EQ(widget->currentFrame(), 0);
    EXPECT_EQ(counts.count(), 1);
    EXPECT_EQ(frames.count(), 1);
    EXPECT_EQ(widget->sizeHint(), QSize(32, 32));
    EXPECT_FALSE(widget->loadFile(QStringLiteral("/nonexistent/none.gif")));
}

TEST_F(AniGifWidgetTest, GifFileLoadsTheNamedFile)
{
    QTemporaryDir dir;
    const QString path = writtenFile(dir, "spin.gif", animation(5));
    QSignalSpy names(widget.get(), &AniGifWidget::gifFileChanged);
    widget->setProperty("gifFile", path);
    EXPECT_EQ(widget->frameCount(), 5);
    EXPECT_EQ(widget->gifFile(), path);
    widget->setGifFile(path);
    EXPECT_EQ(names.count(), 1);
}

// Qt programs keep their pictures in resources, which no file name reaches.
TEST_F(AniGifWidgetTest, GifsInQtResourcesLoad)
{
    EXPECT_TRUE(widget->loadFile(QStringLiteral(":/spin.gif")));
    EXPECT_EQ(widget->frameCount(), 3);
    // A missing resource does what a missing file does.
    EXPECT_FALSE(widget->loadFile(QStringLiteral("/nonexistent/missing.gif")));
    const int afterMissingFile = widget->frameCount();
    ASSERT_TRUE(widget->loadFile(QStringLiteral(":/spin.gif")));
    EXPECT_FALSE(widget->loadFile(QStringLiteral(":/missing.gif")));
    EXPECT_EQ(widget->frameCount(), afterMissingFile);
}

// The drawing area starts at the top left, shows the frame right side up, and
// the mouse reaches the control through it, as a user's click does.
TEST_F(AniGifWidgetTest, ShowsTheFrameAndPassesTheMouseOn)
{
    widget->setSolidBkgColorUsed(true);
    ASSERT_TRUE(widget->loadData(animation(2)));
    EXPECT_EQ(shownAt(0, 0), entryColour(1));
    EXPECT_EQ(shownAt(kWidth - 1, kHeight - 1), entryColour(2));
    QSignalSpy clicks(widget.get(), &AniGifWidget::clicked);
    QSignalSpy downs(widget.get(), &AniGifWidget::mouseDown);
    QTest::mouseClick(widget.get(), Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).value<qint16>(), 1);
    EXPECT_EQ(downs.at(0).at(1).value<qint16>(), 1);
}

// The control may take less than the widget: beyond its drawing area the
// parent shows through, takes the mouse and shows its own pointer.
TEST_F(AniGifWidgetTest, SizeHintIsTheExtentAndLayoutsFollowALoad)
{
    QWidget window;
    window.setAutoFillBackground(true);
    window.setPalette(QPalette(QColor(0x12, 0x34, 0x56)));
    window.setCursor(Qt::PointingHandCursor);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* gif = AniGifWidgetPrivate::create(scheduler, messages, &window);
    gif->setDelayAnimation(0);
    gif->control().setMousePointer(2);
    layout->addWidget(gif);
    window.show();
    ASSERT_TRUE(gif->loadData(animation(2)));
    EXPECT_EQ(gif->sizeHint(), QSize(kWidth, kHeight));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_EQ(window.minimumSizeHint().width(), 1);
    window.resize(window.sizeHint());
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(gif->size(), QSize(kWidth, kHeight));
    // Proportional: in a wider room the picture keeps its shape.
    window.resize(kWidth * 4, kHeight * 2);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(gif->width(), kWidth * 4);
    EXPECT_EQ(drawn(*gif), QSize(kWidth * 2, kHeight * 2));
    const QImage shown = window.grab().toImage();
    EXPECT_EQ(shown.pixelColor(kWidth * 2 - 1, 0), entryColour(1));
    EXPECT_EQ(shown.pixelColor(kWidth * 2, 0), QColor(0x12, 0x34, 0x56)) << "beyond the drawn area";

    QSignalSpy downs(gif, &AniGifWidget::mouseDown);
    QSignalSpy moves(gif, &AniGifWidget::mouseMove);
    QTest::mouseMove(gif, QPoint(kWidth * 2 - 1, 1));
    EXPECT_EQ(gif->cursor().shape(), Qt::CrossCursor);
    QTest::mouseMove(gif, QPoint(kWidth * 2, 1));
    EXPECT_EQ(gif->cursor().shape(), Qt::PointingHandCursor) << "the parent's pointer";
    QTest::mousePress(gif, Qt::LeftButton, {}, QPoint(kWidth * 2, 1));
    QTest::mouseRelease(gif, Qt::LeftButton, {}, QPoint(kWidth * 2, 1));
    EXPECT_EQ(downs.count(), 0) << "beyond the drawn area";
    EXPECT_EQ(moves.count(), 1);
}

TEST_F(AniGifWidgetTest, InAScrollAreaTheNaturalSizeScrolls)
{
    QScrollArea area;
    area.resize(kWidth / 2 + 2, kHeight / 2 + 2);
    auto* gif = AniGifWidgetPrivate::create(scheduler, messages);
    gif->setDelayAnimation(0);
    gif->setStretch(AniGifWidget::Natural);
    ASSERT_TRUE(gif->loadData(animation(2)));
    area.setWidget(gif);
    area.show();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(gif->size(), QSize(kWidth, kHeight));
    EXPECT_GT(area.horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(area.verticalScrollBar()->maximum(), 0);
}

// Hidden, the widget pauses with no timer armed; shown, it plays again from
// the moment it shows, and both changes reach actionChanged.
TEST_F(AniGifWidgetTest, HiddenPausesAndShownPlaysAgain)
{
    ASSERT_TRUE(widget->loadData(animation(3, 10)));
    QSignalSpy states(widget.get(), &AniGifWidget::actionChanged);
    widget->hide();
    EXPECT_EQ(widget->action(), AniGifWidget::Paused);
    EXPECT_EQ(scheduler.activeTimers(), 0U);
    scheduler.advance(500ms);
    EXPECT_TRUE(frames.empty());
    widget->show();
    EXPECT_EQ(widget->action(), AniGifWidget::Playing);
    EXPECT_EQ(states.count(), 2);
    scheduler.advance(100ms);
    EXPECT_EQ(frames, (std::vector<std::pair<int, core::Milliseconds>>{{1, 600ms}}));
}

// A handler may delete the widget from any of its signals; nothing of it may
// be touched afterwards.
TEST_F(AniGifWidgetTest, AHandlerMayDeleteTheWidget)
{
    ASSERT_TRUE(widget->loadData(animation(3)));
    AniGifWidget* gif = widget.release();
    QObject::connect(gif, &AniGifWidget::currentFrameChanged, gif, [gif] { delete gif; });
    scheduler.advance(20ms);
    scheduler.advance(20ms);
    EXPECT_EQ(scheduler.activeTimers(), 0U);
}

// A program may close the widget from a handler of any signal, connected
// directly. Deleting it in remoteLoadComplete's handler crashed: the widget
// queued its own announcement after the handler returned. Each case deletes
// the widget in its signal's handler and drives the widget on; the sanitizers
// see any touch of it afterwards.
TEST_F(AniGifWidgetTest, EverySignalLetsItsHandlerDeleteTheWidget)
{
    QTemporaryDir dir;
    const QString gifPath = writtenFile(dir, "spin.gif", animation(3));
    platform::test::CannedServer server({{"/spin.gif", platform::test::ok(animation(3))}});

    using Drive = std::function<void(AniGifWidget&)>;
    const auto nothing = [](AniGifWidget&) {};
    const auto load = [](AniGifWidget& gif) { ASSERT_TRUE(gif.loadData(animation(3))); };
    const auto loadOnce = [](AniGifWidget& gif) { ASSERT_TRUE(gif.loadData(animation(2, 2, 1))); };
    const auto play = [this](AniGifWidget&) {
        for (int i = 0; i < 10; ++i)
            scheduler.advance(20ms);
    };
    const auto mouse = [](QTest::MouseAction action) {
        return [action](AniGifWidget& gif) {
            ASSERT_TRUE(gif.loadData(animation(3)));
            QTest::mouseEvent(action, &gif, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        };
    };
    struct Case {
        const char* signal; // the name of the signal whose handler deletes the widget
        Drive prepare;      // before the handler is connected
        Drive drive;
    };
    const Case cases[] = {
        {"gifFileChanged", nothing, [&](AniGifWidget& gif) { gif.setGifFile(gifPath); }},
        {"frameCountChanged", nothing, load},
        {"currentFrameChanged", load, play},
        {"loopsRemainingChanged", nothing, loadOnce},
        {"actionChanged", load, [](AniGifWidget& gif) { gif.pause(); }},
        {"stretchChanged", load, [](AniGifWidget& gif) { gif.setStretch(AniGifWidget::Fill); }},
        {"mirroredChanged", load, [](AniGifWidget& gif) { gif.setMirrored(AniGifWidget::MirrorBoth); }},
        {"minFrameDelayChanged", load, [](AniGifWidget& gif) { gif.setMinFrameDelay(100); }},
        {"steppedDelayChanged", load, [](AniGifWidget& gif) { gif.setSteppedDelay(70); }},
        {"loopsChanged", load, [](AniGifWidget& gif) { gif.setLoops(3); }},
        {"delayAnimationChanged", load, [](AniGifWidget& gif) { gif.setDelayAnimation(2); }},
        {"offsetXChanged", load, [](AniGifWidget& gif) { gif.setOffsetX(3); }},
        {"offsetYChanged", load, [](AniGifWidget& gif) { gif.setOffsetY(3); }},
        {"solidBkgColorChanged", load, [](AniGifWidget& gif) { gif.setSolidBkgColor(QColor(1, 2, 3)); }},
        {"solidBkgColorUsedChanged", load, [](AniGifWidget& gif) { gif.setSolidBkgColorUsed(true); }},
        {"clicked", nothing, mouse(QTest::MouseClick)},
        {"mouseDown", nothing, mouse(QTest::MousePress)},
        {"mouseUp", nothing, mouse(QTest::MouseClick)},
        {"mouseMove", nothing, mouse(QTest::MouseMove)},
        {"loopsEnded", loadOnce, play},
        {"frameChanged", load, [](AniGifWidget& gif) { gif.step(); }},
        {"frameChanged", load, play},
        {"remoteLoadComplete", nothing, [&](AniGifWidget& gif) { gif.loadUrl(QUrl::fromLocalFile(gifPath)); }},
        {"remoteLoadComplete", nothing, [&](AniGifWidget& gif) { gif.loadUrl(QUrl(server.url("/spin.gif"))); }},
        {"remoteLoadFailure", nothing, [&](AniGifWidget& gif) { gif.loadUrl(QUrl(server.url("/missing.gif"))); }},
        {"remoteLoadFailure", nothing,
         [&](AniGifWidget& gif) { gif.loadUrl(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.gif")))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signal);
        auto* gif = AniGifWidgetPrivate::create(scheduler, messages);
        gif->setDelayAnimation(0);
        gif->setMinFrameDelay(10);
        gif->resize(kWidth, kHeight);
        gif->show();
        c.prepare(*gif);
        const QMetaObject* meta = gif->metaObject();
        QMetaMethod signal;
        for (int i = meta->methodOffset(); i < meta->methodCount() && !signal.isValid(); ++i) {
            if (meta->method(i).methodType() == QMetaMethod::Signal && meta->method(i).name() == c.signal)
                signal = meta->method(i);
        }
        ASSERT_TRUE(signal.isValid());
        auto* deleter = new DeleteOnSignal(gif);
        ASSERT_TRUE(QObject::connect(
            gif, signal, deleter, deleter->metaObject()->method(deleter->metaObject()->indexOfSlot("deleteWidget()")),
            Qt::DirectConnection));
        const QPointer<AniGifWidget> watched(gif);
        c.drive(*gif);
        EXPECT_TRUE(QTest::qWaitFor([&] { return watched.isNull(); }, 5000)) << "the signal never came";
        if (!watched.isNull())
            delete gif;
        // Whatever the widget queued for later must find nothing of it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(scheduler.activeTimers(), 0U);
    }
}

TEST_F(AniGifWidgetTest, LoadUrlReadsInTheBackgroundAndAnnouncesTheGif)
{
    QTemporaryDir dir;
    const QString path = writtenFile(dir, "remote.gif", animation(6));
    int complete = 0;
    QObject::connect(
        widget.get(), &AniGifWidget::remoteLoadComplete, widget.get(), [&complete](float, float, bool&) { ++complete; },
        Qt::DirectConnection);
    QSignalSpy counts(widget.get(), &AniGifWidget::frameCountChanged);
    widget->loadUrl(QUrl::fromLocalFile(path));
    ASSERT_TRUE(counts.wait(5000)) << complete;
    EXPECT_EQ(complete, 1);
    EXPECT_EQ(widget->frameCount(), 6);

    QSignalSpy failure(widget.get(), &AniGifWidget::remoteLoadFailure);
    widget->loadUrl(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.gif"))));
    // A missing file may be told before the call returns.
    EXPECT_TRUE(failure.count() == 1 || failure.wait(5000));
    EXPECT_EQ(widget->frameCount(), 6) << "the GIF shown stays";
}

// A second load of an address while the first still runs: the first ends as
// a failure, where before it ended without a word and the program waited for
// its outcome for ever; the second loads.
TEST_F(AniGifWidgetTest, ASecondLoadUrlEndsTheFirstAsAFailure)
{
    QTemporaryDir dir;
    const QString path = writtenFile(dir, "second.gif", animation(4));
    platform::test::StreamingServer silent([](QTcpSocket&) {}); // never answers
    QSignalSpy failures(widget.get(), &AniGifWidget::remoteLoadFailure);
    QSignalSpy completions(widget.get(), &AniGifWidget::remoteLoadComplete);
    widget->loadUrl(QUrl(silent.url("/first.gif")));
    QTest::qWait(100);
    EXPECT_EQ(failures.count(), 0);
    widget->loadUrl(QUrl::fromLocalFile(path));
    EXPECT_EQ(failures.count(), 1) << "the first load ends as the second starts";
    EXPECT_TRUE(completions.wait(5000));
    QTest::qWait(50);
    EXPECT_EQ(widget->frameCount(), 4);
    EXPECT_EQ(failures.count(), 1);
}

// The timer runs the animation: each frame stays its delay and the picture
// shown is the new frame, right side up.
TEST_F(AniGifWidgetTest, PlayingWidgetAdvancesOnTheScheduler)
{
    ASSERT_TRUE(widget->loadData(animation(3, 10)));
    EXPECT_EQ(widget->action(), AniGifWidget::Playing);
    scheduler.advance(350ms);
    EXPECT_EQ(frames, (std::vector<std::pair<int, core::Milliseconds>>{{1, 100ms}, {2, 200ms}, {3, 300ms}}));
    EXPECT_EQ(widget->currentFrame(), 1);
    EXPECT_EQ(shownAt(0, 0), entryColour(1));
    EXPECT_EQ(shownAt(kWidth - 1, kHeight - 1), entryColour(2));
}

// A frame whose handlers take 30 ms (as drawing does) does not push the
// next one back: a timer armed inside a timer's call counts from that call.
TEST_F(AniGifWidgetTest, TimeSpentInATickDoesNotDelayTheNextFrame)
{
    QObject::connect(widget.get(), &AniGifWidget::frameChanged, [this] { scheduler.sleep(30ms); });
    ASSERT_TRUE(widget->loadData(animation(3, 10)));
    scheduler.advance(350ms);
    EXPECT_EQ(frames, (std::vector<std::pair<int, core::Milliseconds>>{{1, 100ms}, {2, 200ms}, {3, 300ms}}));
}

// A widget closed while it plays must leave nothing armed that would call
// into it afterwards.
TEST_F(AniGifWidgetTest, DestroyedWhilePlayingLeavesNoTimer)
{
    ASSERT_TRUE(widget->loadData(animation(3, 10)));
    ASSERT_EQ(scheduler.activeTimers(), 1U);
    widget.reset();
    EXPECT_EQ(scheduler.activeTimers(), 0U);
    scheduler.advance(1s);
}

// A new timer with the same key replaces the old one; killing an absent
// timer does nothing; each timer gets the window and key it was armed with.
TEST_F(AniGifWidgetTest, TimersAreOneShotAndKeyedByWindowAndKey)
{
    static std::vector<std::pair<TimerKey, std::uint32_t>> calls;
    calls.clear();
    const TimerProc proc = [](WindowHandle, std::uint32_t message, TimerKey key, std::uint32_t time) {
        EXPECT_EQ(message, kTimerMessage);
        calls.emplace_back(key, time);
        return std::int32_t{0};
    };
    EXPECT_TRUE(host().setTimer(1, 7, 50, proc));
    EXPECT_TRUE(host().setTimer(1, 7, 80, proc));
    EXPECT_TRUE(host().setTimer(2, 7, 30, proc));
    host().killTimer(3, 7);
    EXPECT_FALSE(host().setTimer(1, 8, 10, nullptr));
    scheduler.advance(200ms);
    EXPECT_EQ(calls, (std::vector<std::pair<TimerKey, std::uint32_t>>{{7, 30}, {7, 80}}));
    EXPECT_EQ(host().armedTimers(), 0U);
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
    ASSERT_TRUE(widget->loadData(animation(2, 10, std::nullopt, 1)));
    widget->setStretch(AniGifWidget::Fill);
    widget->resize(80, 40);
    const platform::TwipsPerPixel tpp = platform::screenTwipsPerPixel(*widget);
    std::string raised;
    const auto point = [&](const char* name, qint16 button, qint16 shift, float x, float y) {
        raised += std::string(name) + " " + std::to_string(button) + " " + std::to_string(shift) + " "
                  + std::to_string(static_cast<long>(x)) + " " + std::to_string(static_cast<long>(y)) + ";";
    };
    QObject::connect(widget.get(), &AniGifWidget::mouseDown,
                     [&](qint16 b, qint16 s, float x, float y) { point("down", b, s, x, y); });
    QObject::connect(widget.get(), &AniGifWidget::mouseUp,
                     [&](qint16 b, qint16 s, float x, float y) { point("up", b, s, x, y); });
    QObject::connect(widget.get(), &AniGifWidget::mouseMove,
                     [&](qint16 b, qint16 s, float x, float y) { point("move", b, s, x, y); });
    QObject::connect(widget.get(), &AniGifWidget::clicked, [&] { raised += "click;"; });

    const std::string x = twips(10.5, tpp.x);
    const std::string y = twips(3.25, tpp.y);
    const std::string xy = " " + x + " " + y + ";";
    const MouseCase cases[] = {
        {"left press",
         QEvent::MouseButtonPress,
         {10.5, 3.25},
         Qt::LeftButton,
         Qt::LeftButton,
         Qt::NoModifier,
         "down 1 0" + xy},
        {"move with the left button held",
         QEvent::MouseMove,
         {10.5, 3.25},
         Qt::NoButton,
         Qt::LeftButton,
         Qt::NoModifier,
         "move 1 0" + xy},
        {"left release inside clicks",
         QEvent::MouseButtonRelease,
         {10.5, 3.25},
         Qt::LeftButton,
         Qt::NoButton,
         Qt::NoModifier,
         "up 1 0" + xy + "click;"},
        {"right press with Shift and Ctrl",
         QEvent::MouseButtonPress,
         {10.5, 3.25},
         Qt::RightButton,
         Qt::RightButton,
         Qt::ShiftModifier | Qt::ControlModifier,
         "down 2 3" + xy},
        {"right release does not click",
         QEvent::MouseButtonRelease,
         {10.5, 3.25},
         Qt::RightButton,
         Qt::NoButton,
         Qt::AltModifier,
         "up 2 4" + xy},
        {"middle press",
         QEvent::MouseButtonPress,
         {10.5, 3.25},
         Qt::MiddleButton,
         Qt::MiddleButton,
         Qt::NoModifier,
         "down 4 0" + xy},
        {"move with two buttons held",
         QEvent::MouseMove,
         {10.5, 3.25},
         Qt::NoButton,
         Qt::MiddleButton | Qt::LeftButton,
         Qt::NoModifier,
         "move 5 0" + xy},
        {"left press",
         QEvent::MouseButtonPress,
         {0, 0},
         Qt::LeftButton,
         Qt::LeftButton,
         Qt::NoModifier,
         "down 1 0 0 0;"},
        {"left release outside does not click",
         QEvent::MouseButtonRelease,
         {90, 3},
         Qt::LeftButton,
         Qt::NoButton,
         Qt::NoModifier,
         "up 1 0 " + twips(90, tpp.x) + " " + twips(3, tpp.y) + ";"},
        {"a press outside is not the control's",
         QEvent::MouseButtonPress,
         {90, 3},
         Qt::LeftButton,
         Qt::LeftButton,
         Qt::NoModifier,
         ""},
        {"nor the release that ends it",
         QEvent::MouseButtonRelease,
         {10, 3},
         Qt::LeftButton,
         Qt::NoButton,
         Qt::NoModifier,
         ""},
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
    QSignalSpy down(widget.get(), &AniGifWidget::mouseDown);
    widget->control().setEnabled(false);
    EXPECT_FALSE(widget->isEnabled());
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, {1, 1});
    EXPECT_EQ(down.count(), 0);
    widget->control().setEnabled(true);
    QTest::mousePress(widget.get(), Qt::LeftButton, {}, {1, 1});
    EXPECT_EQ(down.count(), 1);
}

// Sizes in twips at the screen's resolution; the control's resize procedure
// runs on every resize of the widget and fits its drawing area into it.
TEST_F(AniGifWidgetTest, SizesAreTwipsAndResizingRefitsThePicture)
{
    ASSERT_TRUE(widget->loadData(animation(2, 10)));
    const platform::TwipsPerPixel tpp = platform::screenTwipsPerPixel(*widget);
    EXPECT_EQ(widget->control().ActualWidth(), static_cast<int>(std::floor(kWidth * tpp.x)));
    EXPECT_EQ(widget->control().ActualHeight(), static_cast<int>(std::floor(kHeight * tpp.y)));
    widget->resize(40, 12); // Proportional: one scale, the smaller
    EXPECT_EQ(drawn(*widget), QSize(16, 12));
    widget->setStretch(AniGifWidget::Natural);
    EXPECT_EQ(drawn(*widget), QSize(kWidth, kHeight));
    // Back to the widget's whole room, not to the area the last mode drew.
    widget->setStretch(AniGifWidget::Fill);
    EXPECT_EQ(drawn(*widget), QSize(40, 12));
    widget->setStretch(AniGifWidget::Natural);
    EXPECT_EQ(shownAt(0, 0), entryColour(1));
    EXPECT_EQ(shownAt(0, kHeight - 1), entryColour(2));
}

struct PointerCase {
    const char* name;
    std::optional<std::int16_t> pointer;
    std::optional<std::optional<Picture>> icon;
    std::int32_t expectedPointer;
    Qt::CursorShape expectedShape;
};

Picture pngPicture()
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
        {"undecodable picture is refused", {}, std::optional{Picture{{1, 2, 3}}}, 99, Qt::BitmapCursor},
        {"no picture puts the default back", {}, std::optional<Picture>{}, 0, Qt::ArrowCursor},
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
    AniGifWidget* a = AniGifWidgetPrivate::create(scheduler, messages, &window);
    AniGifWidget* b = AniGifWidgetPrivate::create(scheduler, messages, &window);
    window.show();
    const std::optional<WindowHandle> handle = AniGifWidgetPrivate::of(*a).containerWindow();
    ASSERT_TRUE(handle);
    EXPECT_NE(*handle, 0U);
    EXPECT_EQ(handle, AniGifWidgetPrivate::of(*b).containerWindow());
    EXPECT_NE(handle, host().containerWindow());
    EXPECT_EQ(a->internalWinId(), 0U);
}

// A change made through control() reaches its NOTIFY signal at once, and the
// control's message boxes reach the program's.
TEST_F(AniGifWidgetTest, ChangesThroughTheControlAnnounceAndMessagesReachTheProgram)
{
    QSignalSpy stretches(widget.get(), &AniGifWidget::stretchChanged);
    QSignalSpy loops(widget.get(), &AniGifWidget::loopsChanged);
    widget->control().setStretch(2);
    widget->control().setLoops(3);
    EXPECT_EQ(stretches.count(), 1);
    EXPECT_EQ(loops.count(), 1);
    EXPECT_EQ(widget->control().cb_Callback(7, 0, nullptr, true), nullptr);
    EXPECT_EQ(messages.shown,
              (std::vector<platform::RecordingMessageBoxes::Shown>{
                  {"Error in ucAniGIF.cb_Callback", "Callback address not found.", platform::MessageIcon::Critical}}));
}

// Design mode: nothing plays, and the control outlines itself.
TEST_F(AniGifWidgetTest, DesignModeShowsTheFirstFrameAndTheOutline)
{
    widget = madeWidget(scheduler, messages, HostMode::Design);
    widget->resize(kWidth, kHeight);
    widget->show();
    ASSERT_TRUE(widget->loadData(animation(3, 10)));
    EXPECT_EQ(scheduler.activeTimers(), 0U);
    widget->resize(kWidth * 2, kHeight * 2); // Proportional: twice the extent
    const std::int32_t frame = host().systemColor(6);
    EXPECT_EQ(shownAt(0, 0), QColor(frame & 0xFF, frame >> 8 & 0xFF, frame >> 16 & 0xFF));
    EXPECT_EQ(shownAt(kWidth, kHeight / 2), entryColour(1));
}

// Made with a parent only, a widget brings its own timers and message
// boxes: several play at once, each in its own window, on Qt's event loop.
TEST(AniGifWidgetAlone, SeveralWindowsPlayAtOnce)
{
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<AniGifWidget*> gifs;
    for (int i = 0; i < 3; ++i) {
        windows.push_back(std::make_unique<QWidget>());
        auto* gif = new AniGifWidget(windows.back().get());
        gif->setMinFrameDelay(10);
        gif->resize(kWidth, kHeight);
        ASSERT_TRUE(gif->loadData(animation(3 + i, 1)));
        EXPECT_EQ(gif->currentFrame(), 1);
        windows.back()->show();
        gifs.push_back(gif);
    }
    for (AniGifWidget* gif : gifs) {
        QSignalSpy frames(gif, &AniGifWidget::currentFrameChanged);
        EXPECT_TRUE(frames.wait(5000)) << "frame count " << gif->frameCount();
        EXPECT_NE(gif->currentFrame(), 0);
    }
}

QByteArray servedFrames()
{
    GifWriter w;
    w.header(100, 80, 0x81).table(4);
    for (std::uint8_t k = 1; k <= 3; ++k)
        w.graphicControl(1, 2).image(0, 0, 100, 80, k);
    const Bytes& bytes = w.trailer().bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// A GIF served on 127.0.0.1 loads and plays on Qt's timers with its events in
// order; a failure says why in the reader's words, and nothing where the
// bytes read are no GIF.
TEST(AniGifWidgetRemote, AServedGifLoadsAndPlaysAndAFailureSaysWhy)
{
    platform::test::CannedServer server(
        {{"/a.gif", platform::test::ok(servedFrames())}, {"/short", platform::test::ok("GIF89a-short")}});
    platform::QtScheduler scheduler;
    platform::RecordingMessageBoxes messages;
    const std::unique_ptr<AniGifWidget> widget = madeWidget(scheduler, messages);
    widget->resize(100, 80);
    QStringList events;
    bool framesToo = true;
    QObject::connect(
        widget.get(), &AniGifWidget::remoteLoadComplete, widget.get(),
        [&](float w, float h, bool&) { events << QStringLiteral("complete %1 %2").arg(w).arg(h); },
        Qt::DirectConnection);
    QObject::connect(widget.get(), &AniGifWidget::remoteLoadFailure,
                     [&](const QString& reason) { events << QStringLiteral("failure: ") + reason; });
    QObject::connect(widget.get(), &AniGifWidget::frameChanged, [&](int frame, bool viaTimer) {
        if (framesToo && viaTimer && events.size() < 3)
            events << QStringLiteral("frame %1").arg(frame);
    });

    widget->loadUrl(QUrl(server.url("/a.gif")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 3; }, 5000));
    EXPECT_EQ(events, (QStringList{QStringLiteral("complete 1500 1200"), QStringLiteral("frame 1"),
                                   QStringLiteral("frame 2")}));
    EXPECT_EQ(widget->frameCount(), 3);

    framesToo = false;
    for (const auto& [path, told] :
         {std::pair{"/short", "failure: "}, std::pair{"/missing.gif", "failure: HTTP status 404 Not Found"}}) {
        events.clear();
        widget->loadUrl(QUrl(server.url(path)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, 5000)) << path;
        EXPECT_EQ(events.join(QStringLiteral("; ")).toStdString(), told) << path;
    }
}

TEST(AniGifWidgetRemote, DestroyedWhileReadingHearsNothing)
{
    platform::test::CannedServer server(
        std::map<QByteArray, QByteArray>{{"/slow", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nGIF89a"}});
    platform::QtScheduler scheduler;
    platform::RecordingMessageBoxes messages;
    int heard = 0;
    {
        const std::unique_ptr<AniGifWidget> widget = madeWidget(scheduler, messages);
        QObject::connect(widget.get(), &AniGifWidget::remoteLoadFailure, [&] { ++heard; });
        widget->loadUrl(QUrl(server.url("/slow")));
        QTest::qWait(100);
    }
    QTest::qWait(200);
    EXPECT_EQ(heard, 0);
}

} // namespace
} // namespace anigif

#include "ani_gif_widget_test.moc"
