// The AniGif QML type as a scene uses it: loaded by the engine from the
// module's folder, drawn by the software scene graph on Qt's offscreen
// platform, driven through its properties, methods and signals only.

#include "anigif/test_support/test_gif_writer.h"
#include "anigif/test_support/test_temp_dir.h"
#include "platform/test_support/test_http_server.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace anigif {
namespace {

using test::GifWriter;

constexpr int kWait = 10'000; // ms: only ever the limit of a wait for something that should happen

// Copies the bytes a GifWriter produced into a QByteArray, the form the fixture's file() and the
// canned servers take; an empty vector gives an empty array.
QByteArray toBytes(const std::vector<std::uint8_t>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// Red, green, blue, yellow: the four entries every fixture GIF draws with.
const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};

// Starts a GIF of the given logical screen whose colour table holds the four entries of kColours
// in order, so index 0 is red and index 3 yellow in every fixture; returns the writer so the
// caller can chain further blocks.
GifWriter& fourColours(GifWriter& w, unsigned width, unsigned height)
{
    w.header(width, height, 0x81);
    // Each colour is written as its red, green and blue bytes, in the order of kColours.
    for (const QColor& c : kColours)
        w.raw({static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
               static_cast<std::uint8_t>(c.blue())});
    return w;
}

// One 2 x 2 frame: red, green on top; blue, yellow below; yellow transparent
// when asked.
QByteArray quadrants(bool yellowTransparent = false)
{
    GifWriter w;
    fourColours(w, 2, 2);
    // Index 3 of the table, yellow, becomes transparent, so the bottom-right pixel shows whatever
    // lies behind it.
    if (yellowTransparent)
        w.graphicControl(0, 0, 3);
    // The indices 0, 1, 2, 3 fill the rows top first, which places red and green above blue and
    // yellow.
    w.descriptor(0, 0, 2, 2).raw(test::imageData(std::vector<std::uint8_t>{0, 1, 2, 3}, 2));
    return toBytes(w.trailer().bytes());
}

// Four 2 x 2 frames, each of one colour in table order, 20 ms each (the
// control shows each for its minimum delay), played loops times (0 = endless).
QByteArray fourFrames(unsigned loops = 0)
{
    GifWriter w;
    // The loop count goes into the GIF itself; the item's own loops property can override it, as
    // FinishedComesAfterTheLastLoop relies on.
    fourColours(w, 2, 2).loops(loops);
    // Frame k is filled with entry k of the table, so frame n (counted from 1) shows kColours[n -
    // 1], the mapping the playback tests check pixels against.
    for (std::uint8_t k = 0; k < 4; ++k)
        w.graphicControl(1, 2).image(0, 0, 2, 2, k);
    return toBytes(w.trailer().bytes());
}

// Four frames on a 4 x 4 composite, each shown a minute: the whole picture,
// then parts of it with transparency and each way of disposal.
QByteArray composedFrames()
{
    // A delay this long means no timer moves a frame during a test, so only step() changes what
    // these frames show.
    constexpr unsigned kMinute = 6000; // hundredths of a second
    GifWriter w;
    fourColours(w, 4, 4);
    w.graphicControl(1, kMinute) // keep
        .descriptor(0, 0, 4, 4)
        .raw(test::imageData(std::vector<std::uint8_t>{0, 1, 2, 3, 1, 1, 0, 2, 3, 2, 2, 0, 0, 3, 1, 1}, 2));
    // The second frame covers the top-left quarter only, and its index 3 is transparent, so part
    // of the first frame shows through it.
    w.graphicControl(1, kMinute, 3)
        .descriptor(0, 0, 2, 2)
        .raw(test::imageData(std::vector<std::uint8_t>{1, 3, 3, 2}, 2));
    w.graphicControl(3, kMinute) // restore to previous
        .descriptor(2, 2, 2, 2)
        .raw(test::imageData(std::vector<std::uint8_t>{2, 1, 0, 2}, 2));
    // The last frame is one column at x 3 with index 0 transparent, disposed to the background
    // before the next frame.
    w.graphicControl(2, kMinute, 0) // restore to background
        .descriptor(3, 0, 1, 4)
        .raw(test::imageData(std::vector<std::uint8_t>{1, 0, 2, 3}, 2));
    return toBytes(w.trailer().bytes());
}

// Each test gets its own temporary folder, engine and 40 x 20 window; show() puts a scene from QML
// text into the window, and the helpers read properties, wait for a status or sample pixels.
class AniGifItemTest : public ::testing::Test {
protected:
    // The graphics API has to be chosen before the first QQuickWindow exists, so the call precedes
    // creating the window.
    AniGifItemTest()
    {
        // The scene graph every machine has; the pixels it draws are exact.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_window = std::make_unique<QQuickWindow>();
        m_window->setColor(Qt::white);
        m_window->resize(40, 20);
        // The import path lets "import AniGif 2.0" in every scene find the module.
        m_engine.addImportPath(QStringLiteral(ANIGIF_QML_IMPORT_DIR));
    }
    // The scene is destroyed first, while the window and engine it uses still exist.
    ~AniGifItemTest() override { m_root.reset(); }

    // Writes the bytes under the given name in the temporary folder and returns the file's URL as
    // text, ready to be pasted into QML or set as a source.
    QString file(const char* name, const QByteArray& bytes)
    {
        const std::string path =
            m_dir.write(std::u8string(reinterpret_cast<const char8_t*>(name)), {bytes.begin(), bytes.end()});
        return QUrl::fromLocalFile(QString::fromStdString(path)).toString();
    }

    // The scene: items declared in QML, with `gif` the id of an AniGif.
    void show(const QByteArray& items)
    {
        QQmlComponent component(&m_engine);
        // The scene's own URL lies in the temporary folder, so a relative source such as "a.gif"
        // resolves against the files that file() writes there.
        component.setData("import QtQuick\nimport AniGif 2.0\nItem { width: 40; height: 20\n" + items + "\n}",
                          QUrl::fromLocalFile(QString::fromStdString((m_dir.path() / "scene.qml").string())));
        // Replacing m_root deletes the previous scene, so each call starts with fresh items; a
        // component that failed gives null and the assertion shows its errors.
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        ASSERT_TRUE(m_root) << component.errorString().toStdString();
        // The root joins the window's content item, and from then on grabWindow() draws it.
        m_root->setParentItem(m_window->contentItem());
        m_window->show();
    }
    // Looks items up by objectName; null if the scene has none of that name, for instance after a
    // test deleted it.
    QObject* item(const char* name = "gif") const { return m_root->findChild<QObject*>(QLatin1String(name)); }
    QVariant read(const char* property, const char* name = "gif") const { return item(name)->property(property); }
    bool waitForStatus(const char* status, const char* name = "gif") const
    {
        // Turns the name of a Status key into its value through the item's meta-object, so the
        // tests name statuses as QML does.
        const int wanted = item(name)
                               ->metaObject()
                               ->enumerator(item(name)->metaObject()->indexOfEnumerator("Status"))
                               .keyToValue(status);
        // Spins the event loop until the status matches, giving up after kWait ms.
        return QTest::qWaitFor([&] { return read("status", name).toInt() == wanted; }, kWait);
    }
    // Renders the whole window afresh and samples one pixel; with the window 40 x 20, (20, 10)
    // lies at its centre.
    QColor pixel(int x, int y) const { return m_window->grabWindow().pixelColor(x, y); }

    test::TempDir m_dir;
    QQmlEngine m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
};

TEST_F(AniGifItemTest, EveryPropertyAnnouncesItsChangeOnce)
{
    show("AniGif { objectName: 'gif' }");
    struct Case {
        const char* property;
        QVariant value;
        const char* readBack;
    };
    // All cases are written in turn to one item, so later cases run with the earlier values still
    // set; a negative loop count is read back as -1.
    const Case cases[] = {
        {"speed", 2.5, "2.5"},
        {"loops", 3, "3"},
        {"loops", -7, "-1"}, // any negative count is Infinite
        {"minFrameDelay", 120, "120"},
        {"steppedDelay", 40, "40"},
        {"fillMode", 3, "3"},
        {"mirror", true, "true"},
        {"mirrorVertically", true, "true"},
        {"backgroundColor", QColor(Qt::red), "#ff0000"},
        {"playing", false, "false"},
        {"paused", true, "true"},
        {"source", QUrl(file("a.gif", quadrants())), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        QQmlProperty property(item(), QLatin1String(c.property));
        // The spy listens on the property's own NOTIFY signal, found through its meta-property.
        QSignalSpy changed(item(), property.property().notifySignal());
        ASSERT_TRUE(changed.isValid());
        ASSERT_TRUE(property.write(c.value));
        EXPECT_EQ(changed.count(), 1);
        if (c.readBack) {
            const QVariant now = property.read();
            // Ints and enums such as fillMode compare as their number, everything else through
            // QVariant's text, which gives a colour as "#ff0000".
            EXPECT_EQ(now.typeId() == QMetaType::Int || now.metaType().flags() & QMetaType::IsEnumeration
                          ? QString::number(now.toInt())
                          : now.toString(),
                      QLatin1String(c.readBack));
        }
        // Writing back the value just read must not emit the signal a second time.
        property.write(property.read());
        EXPECT_EQ(changed.count(), 1) << "the same value again";
    }
}

TEST_F(AniGifItemTest, StatusTellsWhyALoadFailedInTheToolsWords)
{
    // Serves a.gif as a complete 200 response and missing.gif as a 404 with an empty body.
    platform::test::CannedServer server({
        {"/a.gif",
         "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(quadrants().size()) + "\r\n\r\n" + quadrants()},
        {"/missing.gif", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"},
    });
    // What the read told: the data began like a GIF (its logical screen), it
    // failed, or it never started.
    enum class Read { BeganLikeAGif, Failed, NotStarted };
    struct Case {
        const char* name;
        QString source;
        const char* status;
        const char* errorString;
        Read read;
        // The quadrants fixture's screen is 2 x 2; the signature-only case's zero bytes give a
        // screen of 0 x 0.
        int screen = 2; // the header's width and height
    };
    const Case cases[] = {
        {"a GIF file", file("a.gif", quadrants()), "Ready", "", Read::BeganLikeAGif},
        {"a relative path", "a.gif", "Ready", "", Read::BeganLikeAGif},
        {"a missing file", file("a.gif", quadrants()) + "-missing", "Error", "cannot read the file, or it is empty",
         Read::NotStarted},
        {"text", file("a.txt", "no GIF here, just some text"), "Error", "not a GIF with at least one complete frame",
         Read::Failed},
        {"a signature only", file("b.gif", "GIF89a" + QByteArray(20, '\0')), "Error",
         "not a GIF with at least one complete frame", Read::BeganLikeAGif, 0},
        {"an address", server.url("/a.gif"), "Ready", "", Read::BeganLikeAGif},
        {"an address the server has not", server.url("/missing.gif"), "Error", "HTTP status 404 Not Found",
         Read::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh scene for each case, so the spies count only this case's signals.
        show("AniGif { objectName: 'gif' }");
        QSignalSpy statusChanged(item(), SIGNAL(statusChanged()));
        QSignalSpy readComplete(item(), SIGNAL(remoteLoadComplete(int, int)));
        QSignalSpy readFailure(item(), SIGNAL(remoteLoadFailure(QString)));
        item()->setProperty("source", c.source);
        EXPECT_TRUE(waitForStatus(c.status));
        EXPECT_EQ(read("errorString").toString(), QLatin1String(c.errorString));
        EXPECT_EQ(statusChanged.count(), 2) << "Loading, then the outcome";
        // remoteLoadComplete comes exactly when the data began like a GIF, even when the load then
        // fails, and carries the screen's width and height.
        EXPECT_EQ(readComplete.count(), c.read == Read::BeganLikeAGif ? 1 : 0);
        if (!readComplete.isEmpty()) {
            EXPECT_EQ(readComplete.first(), (QVariantList{c.screen, c.screen}));
        }
        // A failure of the read itself, or of a read never started, is told
        // with its reason; the control's load of what a read brought is not a read's failure.
        ASSERT_EQ(readFailure.count(), c.read == Read::BeganLikeAGif ? 0 : 1);
        if (!readFailure.isEmpty()) {
            EXPECT_EQ(readFailure.first().first().toString(), QLatin1String(c.errorString));
        }
    }
}

// The qrc: path points into the test's compiled-in resources.
TEST_F(AniGifItemTest, AResourceLoadsAndAnEmptySourceEmptiesTheItem)
{
    show("AniGif { objectName: 'gif'; source: 'qrc:/quick-test/spin.gif' }");
    ASSERT_TRUE(waitForStatus("Ready"));
    EXPECT_GT(read("frameCount").toInt(), 1);
    EXPECT_FALSE(read("sourceSize").toSize().isEmpty());
    // Clearing the source must return the status to Null and zero the frame count and current
    // frame.
    item()->setProperty("source", QUrl());
    EXPECT_TRUE(waitForStatus("Null"));
    EXPECT_EQ(read("frameCount").toInt(), 0);
    EXPECT_EQ(read("currentFrame").toInt(), 0);
}

TEST_F(AniGifItemTest, FramesAdvanceWhilePlayingAndHoldWhilePaused)
{
    show("AniGif { objectName: 'gif'; anchors.fill: parent; source: '" + file("f.gif", fourFrames()).toUtf8() + "' }");
    ASSERT_TRUE(waitForStatus("Ready"));
    EXPECT_TRUE(read("playing").toBool());
    QSignalSpy frames(item(), SIGNAL(currentFrameChanged()));
    // Five changes of the current frame with four frames mean the count went past frame 4 and
    // back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 5; }, kWait)) << "wrapped round at least once";

    item()->setProperty("paused", true);
    const int held = read("currentFrame").toInt();
    frames.clear();
    QTest::qWait(300); // six frames' time
    EXPECT_EQ(frames.count(), 0);
    EXPECT_EQ(read("currentFrame").toInt(), held);
    // Frame n shows kColours[n - 1], so the held frame's colour must be what the window shows.
    EXPECT_EQ(pixel(20, 10), kColours[held - 1]);

    item()->setProperty("paused", false);
    EXPECT_TRUE(QTest::qWaitFor([&] { return frames.count() >= 2; }, kWait));
}

TEST_F(AniGifItemTest, StepAndCurrentFrameShowTheFrameAskedFor)
{
    show("AniGif { objectName: 'gif'; anchors.fill: parent; source: '" + file("f.gif", fourFrames()).toUtf8() + "' }");
    ASSERT_TRUE(waitForStatus("Ready"));
    // Setting currentFrame is read back at once, without waiting for the event loop.
    item()->setProperty("currentFrame", 3);
    EXPECT_EQ(read("currentFrame").toInt(), 3);
    item()->setProperty("paused", true);
    const int from = read("currentFrame").toInt();
    QMetaObject::invokeMethod(item(), "step");
    // step() moves one frame on and wraps: from 3 it goes to 4, from 4 to 1.
    EXPECT_EQ(read("currentFrame").toInt(), from % 4 + 1);
    EXPECT_TRUE(read("paused").toBool());
    item()->setProperty("currentFrame", 2);
    EXPECT_EQ(read("currentFrame").toInt(), 2);
    EXPECT_EQ(pixel(20, 10), kColours[1]);
    // From frame 2, three steps go 3, 4, then 1.
    QMetaObject::invokeMethod(item(), "step");
    QMetaObject::invokeMethod(item(), "step");
    QMetaObject::invokeMethod(item(), "step");
    EXPECT_EQ(read("currentFrame").toInt(), 1) << "after the last comes the first";
    EXPECT_EQ(pixel(20, 10), kColours[0]);
    // Each value outside 1 to 4 is refused and the item stays on frame 1.
    for (const int outside : {0, 5, -1}) {
        item()->setProperty("currentFrame", outside);
        EXPECT_EQ(read("currentFrame").toInt(), 1) << outside;
    }
}

TEST_F(AniGifItemTest, FinishedComesAfterTheLastLoop)
{
    // The item's loops of 2 wins over the five loops written in the GIF.
    show("AniGif { objectName: 'gif'; loops: 2; source: '" + file("f.gif", fourFrames(5)).toUtf8() + "' }");
    QSignalSpy finished(item(), SIGNAL(finished()));
    QSignalSpy frames(item(), SIGNAL(currentFrameChanged()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return finished.count() == 1; }, kWait));
    EXPECT_FALSE(read("playing").toBool());
    // After the last loop the item stops on frame 1, not on frame 4.
    EXPECT_EQ(read("currentFrame").toInt(), 1);
    EXPECT_EQ(frames.count(), 9) << "frame 1, then two passes, not the GIF's own five";
}

TEST_F(AniGifItemTest, FillModeAndMirroringShowInThePixels)
{
    struct Probe {
        int x, y;
        QColor colour;
    };
    struct Case {
        const char* name;
        QByteArray settings;
        std::vector<Probe> probes;
    };
    const QColor white(Qt::white);
    // With a 40 x 20 window and a 2 x 2 GIF: Stretch gives each quadrant 20 x 10; Fit a 20 x 20
    // square from x 10 to 30 with white at the sides; Crop a 40 x 40 picture centred on the
    // window's 20 rows; Pad and ShrinkOnly the GIF's own size at (19, 9) to (20, 10).
    const Case cases[] = {
        {"stretch",
         "fillMode: AniGif.Stretch",
         {{5, 5, Qt::red}, {35, 5, Qt::green}, {5, 15, Qt::blue}, {35, 15, Qt::yellow}}},
        {"fit",
         "fillMode: AniGif.PreserveAspectFit",
         {{5, 10, white}, {15, 5, Qt::red}, {25, 5, Qt::green}, {35, 10, white}}},
        {"crop", "fillMode: AniGif.PreserveAspectCrop", {{5, 2, Qt::red}, {35, 2, Qt::green}, {5, 18, Qt::blue}}},
        {"pad",
         "fillMode: AniGif.Pad",
         {{19, 9, Qt::red}, {20, 9, Qt::green}, {19, 10, Qt::blue}, {20, 10, Qt::yellow}, {17, 9, white}}},
        {"shrink-only", "fillMode: AniGif.ShrinkOnly", {{19, 9, Qt::red}, {20, 10, Qt::yellow}, {5, 5, white}}},
        {"mirror",
         "fillMode: AniGif.Stretch; mirror: true",
         {{5, 5, Qt::green}, {35, 5, Qt::red}, {5, 15, Qt::yellow}}},
        {"mirror vertically",
         "fillMode: AniGif.Stretch; mirrorVertically: true",
         {{5, 5, Qt::blue}, {35, 15, Qt::green}}},
        {"both",
         "fillMode: AniGif.Stretch; mirror: true; mirrorVertically: true",
         {{5, 5, Qt::yellow}, {35, 15, Qt::red}}},
    };
    const QByteArray source = file("q.gif", quadrants()).toUtf8();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, each with the same file and its own settings.
        show("AniGif { objectName: 'gif'; anchors.fill: parent; source: '" + source + "'; " + c.settings + " }");
        ASSERT_TRUE(waitForStatus("Ready"));
        // One grab serves all the probes of a case.
        const QImage shown = m_window->grabWindow();
        for (const Probe& p : c.probes)
            EXPECT_EQ(shown.pixelColor(p.x, p.y), p.colour) << p.x << ", " << p.y;
    }
}

TEST_F(AniGifItemTest, TransparentPixelsShowTheBackgroundColour)
{
    show("AniGif { objectName: 'gif'; anchors.fill: parent; fillMode: AniGif.Stretch; backgroundColor: 'magenta'; "
         "source: '"
         + file("t.gif", quadrants(true)).toUtf8() + "' }");
    ASSERT_TRUE(waitForStatus("Ready"));
    // The transparent yellow quadrant shows the background colour, while the opaque blue one
    // beside it keeps its colour.
    EXPECT_EQ(pixel(35, 15), QColor(Qt::magenta));
    EXPECT_EQ(pixel(5, 15), QColor(Qt::blue));
    // No wait comes before the next pixel, so the new background must show in the very next grab.
    item()->setProperty("backgroundColor", QColor(Qt::cyan));
    EXPECT_EQ(pixel(35, 15), QColor(Qt::cyan));
}

// With playback off, the single step leaves frame 2 shown, and the clicked signal must report that
// frame.
TEST_F(AniGifItemTest, AClickTellsTheFrameShown)
{
    show("AniGif { objectName: 'gif'; anchors.fill: parent; playing: false; source: '"
         + file("f.gif", fourFrames()).toUtf8() + "' }");
    ASSERT_TRUE(waitForStatus("Ready"));
    QMetaObject::invokeMethod(item(), "step");
    QSignalSpy clicked(item(), SIGNAL(clicked(int)));
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, QPoint(20, 10));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().first().toInt(), 2);
    // A right click at the same point emits nothing.
    QTest::mouseClick(m_window.get(), Qt::RightButton, {}, QPoint(20, 10));
    EXPECT_EQ(clicked.count(), 1) << "the left button only";
}

TEST_F(AniGifItemTest, APaletteChangeShowsAtOnce)
{
    show("AniGif { objectName: 'gif'; anchors.fill: parent; fillMode: AniGif.Stretch; source: '"
         + file("q.gif", quadrants()).toUtf8() + "' }");
    ASSERT_TRUE(waitForStatus("Ready"));
    QColor before;
    // Entry 1 of the table is green; the third argument, 0, is the same in every call here.
    QMetaObject::invokeMethod(item(), "paletteColor", Q_RETURN_ARG(QColor, before), Q_ARG(int, 1), Q_ARG(int, 0));
    EXPECT_EQ(before, QColor(Qt::green));
    bool replaced = false;
    QMetaObject::invokeMethod(item(), "setPaletteColor", Q_RETURN_ARG(bool, replaced), Q_ARG(int, 1),
                              Q_ARG(QColor, QColor(Qt::magenta)), Q_ARG(int, 0));
    EXPECT_TRUE(replaced);
    // Replacing entry 1 recolours only the top-right quadrant, and at once.
    EXPECT_EQ(pixel(35, 5), QColor(Qt::magenta));
    EXPECT_EQ(pixel(5, 5), QColor(Qt::red));
    // Index 4 is past the four entries, so the replacement is refused.
    QMetaObject::invokeMethod(item(), "setPaletteColor", Q_RETURN_ARG(bool, replaced), Q_ARG(int, 4),
                              Q_ARG(QColor, QColor(Qt::magenta)), Q_ARG(int, 0));
    EXPECT_FALSE(replaced) << "the table has four entries";
}

TEST_F(AniGifItemTest, ASavedFrameIsAGifOfThatFrame)
{
    show("AniGif { objectName: 'gif'; source: '" + file("f.gif", fourFrames()).toUtf8() + "' }");
    ASSERT_TRUE(waitForStatus("Ready"));
    const QUrl saved = QUrl::fromLocalFile(QString::fromStdString((m_dir.path() / "frame3.gif").string()));
    bool written = false;
    // saveFrame returns whether it wrote; frame 3 of fourFrames is blue.
    QMetaObject::invokeMethod(item(), "saveFrame", Q_RETURN_ARG(bool, written), Q_ARG(int, 3), Q_ARG(QUrl, saved));
    ASSERT_TRUE(written);
    // The same path is loaded below, so this refused save must leave the file written for frame 3
    // readable.
    QMetaObject::invokeMethod(item(), "saveFrame", Q_RETURN_ARG(bool, written), Q_ARG(int, 5), Q_ARG(QUrl, saved));
    EXPECT_FALSE(written) << "there is no frame 5";

    show("AniGif { objectName: 'gif'; anchors.fill: parent; source: '" + saved.toString().toUtf8() + "' }");
    ASSERT_TRUE(waitForStatus("Ready"));
    EXPECT_EQ(read("frameCount").toInt(), 1);
    EXPECT_EQ(pixel(20, 10), kColours[2]);
}

// The item's reads and timers must end with it: a read that reached an item
// destroyed mid-load, or a deferred decoding timer left armed, would touch freed memory.
TEST_F(AniGifItemTest, AnItemDestroyedWhileLoadingHearsNothingMore)
{
    // The response promises 100000 bytes but sends only six, so the read never ends and the item
    // stays Loading.
    platform::test::StreamingServer server(
        [](QTcpSocket& socket) { socket.write("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nGIF89a"); });
    show("AniGif { objectName: 'gif'; source: '" + server.url("/slow.gif").toUtf8() + "' }");
    EXPECT_TRUE(waitForStatus("Loading"));
    QTest::qWait(100);
    // The item is deleted while its read is open; the waits after it let any late event for it
    // come in.
    delete item();
    QTest::qWait(100);

    show("AniGif { objectName: 'gif'; source: '" + file("f.gif", fourFrames()).toUtf8() + "' }");
    ASSERT_TRUE(waitForStatus("Ready"));
    // Deleted right after Ready, while decoding of the later frames is still to come.
    delete item(); // frame 1 shows; the rest are still to be decoded
    QTest::qWait(100);
}

TEST_F(AniGifItemTest, TwoItemsInOneScenePlayEachOnItsOwn)
{
    const QByteArray source = file("f.gif", fourFrames()).toUtf8();
    // The Row places a at x 0 to 20 and b at x 20 to 40, each filling its half of the window.
    show("Row { AniGif { objectName: 'a'; width: 20; height: 20; source: '" + source
         + "' }\n AniGif { objectName: 'b'; width: 20; height: 20; source: '" + source + "' } }");
    ASSERT_TRUE(waitForStatus("Ready", "a"));
    ASSERT_TRUE(waitForStatus("Ready", "b"));
    item("a")->setProperty("playing", false);
    EXPECT_EQ(read("currentFrame", "a").toInt(), 1);
    QSignalSpy a(item("a"), SIGNAL(currentFrameChanged()));
    QSignalSpy b(item("b"), SIGNAL(currentFrameChanged()));
    // b keeps playing for three frames while a, stopped, must not move.
    ASSERT_TRUE(QTest::qWaitFor([&] { return b.count() >= 3; }, kWait));
    EXPECT_EQ(a.count(), 0);
    item("b")->setProperty("paused", true);
    // Stepping a, stopped on frame 1, shows frame 2, green, in a's half.
    QMetaObject::invokeMethod(item("a"), "step");
    const int shownByB = read("currentFrame", "b").toInt();
    const QImage shown = m_window->grabWindow();
    EXPECT_EQ(shown.pixelColor(10, 10), kColours[1]);
    // b's half shows whatever frame b was paused on.
    EXPECT_EQ(shown.pixelColor(30, 10), kColours[shownByB - 1]);
}

// A frame shown again shows the picture it was drawn with, while nothing
// that changes it changes: a picture kept from before a change of mirror,
// palette or background must not show after it, and the frames the item
// did not draw must still move the control's composite on, or the frames
// drawn after a change come out wrong. Item a has shown every frame twice
// before the change, b once; c has the setting from the start.
TEST_F(AniGifItemTest, FramesShownAgainShowWhatTheyWouldIfDrawnAfresh)
{
    struct Case {
        const char* name;
        const char* fromStart; // c's setting, when the change leaves no trace of the earlier look
        std::function<void(QObject*)> change;
    };
    const Case cases[] = {
        {"mirror", "mirror: true", [](QObject* gif) { gif->setProperty("mirror", true); }},
        {"mirror vertically", "mirrorVertically: true",
         [](QObject* gif) { gif->setProperty("mirrorVertically", true); }},
        {"background", "backgroundColor: 'black'",
         [](QObject* gif) { gif->setProperty("backgroundColor", QColor(Qt::black)); }},
        {"palette", nullptr,
         [](QObject* gif) {
             QMetaObject::invokeMethod(gif, "setPaletteColor", Q_ARG(int, 2), Q_ARG(QColor, QColor(Qt::magenta)),
                                       Q_ARG(int, 0));
         }},
    };
    const QByteArray source = file("c.gif", composedFrames()).toUtf8();
    // Three items 20 wide now sit side by side: a at x 0, b at 20, c at 40.
    m_window->resize(60, 20);
    // Calls step() on each named item in turn, the given number of times.
    const auto step = [&](std::initializer_list<const char*> names, int times) {
        for (int i = 0; i < times; ++i)
            for (const char* name : names)
                QMetaObject::invokeMethod(item(name), "step");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray each = "width: 20; height: 20; fillMode: AniGif.Stretch; source: '" + source + "'";
        show("Row { AniGif { objectName: 'a'; " + each + " }\n AniGif { objectName: 'b'; " + each
             + " }\n AniGif { objectName: 'c'; " + each + "; " + (c.fromStart ? c.fromStart : "") + " } }");
        for (const char* name : {"a", "b", "c"})
            ASSERT_TRUE(waitForStatus("Ready", name));
        // Eight steps take a twice round the four frames, back to frame 1, so each of its frames
        // has been drawn twice.
        step({"a"}, 2 * 4);
        // One step for all three puts each on frame 2.
        step({"a", "b", "c"}, 1);
        ASSERT_EQ(read("currentFrame", "a").toInt(), 2);
        // While they play, the control repaints only what its next frame changes.
        for (const char* name : {"a", "b", "c"})
            item(name)->setProperty("paused", false);
        // Only a and b change; c either had the setting from the start or has none.
        c.change(item("a"));
        c.change(item("b"));
        // Six steps go through frames 3, 4, 1, 2, 3, 4, so every frame shows again after the
        // change.
        for (int shown = 0; shown < 6; ++shown) {
            step({"a", "b", "c"}, 1);
            SCOPED_TRACE(read("currentFrame", "a").toInt());
            const QImage scene = m_window->grabWindow();
            // a, which kept pictures from both passes, must match b, which drew each frame once;
            // when c had the setting from the start, a must match c too.
            EXPECT_EQ(scene.copy(0, 0, 20, 20), scene.copy(20, 0, 20, 20));
            if (c.fromStart) {
                EXPECT_EQ(scene.copy(0, 0, 20, 20), scene.copy(40, 0, 20, 20));
            }
        }
    }
}

} // namespace
} // namespace anigif
