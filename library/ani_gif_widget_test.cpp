#include <anigif/ani_gif_widget.h>

#include "anigif/test_support/test_gif_writer.h"
#include "platform/test_support/recording_message_boxes.h"
#include "platform/test_support/test_http_server.h"
#include "core/time/manual_scheduler.h"

#include <QFile>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include <gtest/gtest.h>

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

// kWidth x kHeight frames of one colour each, entry k % 4 for frame k, shown
// delayCs hundredths of a second; loops passes when given.
QByteArray animation(unsigned frames, unsigned delayCs = 2, std::optional<unsigned> loops = std::nullopt)
{
    GifWriter w;
    w.header(kWidth, kHeight, 0x81).table(4);
    if (loops)
        w.loops(*loops);
    for (unsigned k = 1; k <= frames; ++k) {
        const std::vector<std::uint8_t> indices(kWidth * kHeight, static_cast<std::uint8_t>(k % 4));
        w.graphicControl(1, delayCs).descriptor(0, 0, kWidth, kHeight).raw(test::imageData(indices, 2));
    }
    const Bytes& bytes = w.trailer().bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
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

    core::ManualScheduler scheduler;
    platform::RecordingMessageBoxes messages;
    std::unique_ptr<AniGifWidget> widget = std::make_unique<AniGifWidget>(scheduler, messages);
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
        AniGifWidget fresh(scheduler, messages);
        fresh.setDelayAnimation(0);
        fresh.setMinFrameDelay(10);
        ASSERT_TRUE(fresh.loadData(animation(3)));
        const auto spy = notifySpy(fresh, c.property);
        ASSERT_TRUE(spy->isValid());
        fresh.setProperty(c.property, c.value);
        // Enumerations read back as their own type: compared by number.
        if (c.reads.typeId() == QMetaType::Int)
            EXPECT_EQ(fresh.property(c.property).toInt(), c.reads.toInt());
        else
            EXPECT_EQ(fresh.property(c.property), c.reads);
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

// The drawing area starts at the top left and the mouse reaches the control
// through it, as a user's click does.
TEST_F(AniGifWidgetTest, ShowsTheFrameAndPassesTheMouseOn)
{
    widget->setSolidBkgColorUsed(true);
    ASSERT_TRUE(widget->loadData(animation(2)));
    EXPECT_EQ(shownAt(0, 0), entryColour(1));
    EXPECT_EQ(shownAt(kWidth - 1, kHeight - 1), entryColour(1));
    QSignalSpy clicks(widget.get(), &AniGifWidget::clicked);
    QSignalSpy downs(widget.get(), &AniGifWidget::mouseDown);
    QWidget* area = widget->childAt(2, 2);
    ASSERT_NE(area, nullptr);
    QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, QPoint(2, 2));
    EXPECT_EQ(clicks.count(), 1);
    ASSERT_EQ(downs.count(), 1);
    EXPECT_EQ(downs.at(0).at(0).value<qint16>(), 1);
    EXPECT_EQ(downs.at(0).at(1).value<qint16>(), 1);
}

TEST_F(AniGifWidgetTest, SizeHintIsTheExtentAndLayoutsFollowALoad)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* gif = new AniGifWidget(scheduler, messages, &window);
    gif->setDelayAnimation(0);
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
    EXPECT_EQ(gif->childAt(kWidth * 2 - 1, kHeight * 2 - 1), gif->childAt(0, 0));
    EXPECT_EQ(gif->childAt(kWidth * 2, 0), nullptr) << "beyond the drawn area";
}

TEST_F(AniGifWidgetTest, InAScrollAreaTheNaturalSizeScrolls)
{
    QScrollArea area;
    area.resize(kWidth / 2 + 2, kHeight / 2 + 2);
    auto* gif = new AniGifWidget(scheduler, messages);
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

TEST_F(AniGifWidgetTest, HiddenPausesAndShownPlaysAgain)
{
    ASSERT_TRUE(widget->loadData(animation(3)));
    QSignalSpy states(widget.get(), &AniGifWidget::actionChanged);
    widget->hide();
    EXPECT_EQ(widget->action(), AniGifWidget::Paused);
    const int frame = widget->currentFrame();
    scheduler.advance(100ms);
    EXPECT_EQ(widget->currentFrame(), frame);
    widget->show();
    EXPECT_EQ(widget->action(), AniGifWidget::Playing);
    EXPECT_EQ(states.count(), 2);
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
            QTest::mouseEvent(action, gif.childAt(2, 2), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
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
        auto* gif = new AniGifWidget(scheduler, messages);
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
        ASSERT_TRUE(QObject::connect(gif, signal, deleter, deleter->metaObject()->method(
                                                               deleter->metaObject()->indexOfSlot("deleteWidget()")),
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
    QObject::connect(widget.get(), &AniGifWidget::remoteLoadComplete, widget.get(),
                     [&complete](float, float, bool&) { ++complete; }, Qt::DirectConnection);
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

} // namespace
} // namespace anigif

#include "ani_gif_widget_test.moc"
