// The widget's background reads: a GIF served on 127.0.0.1 loads and plays,
// the events come in order, and a widget destroyed mid-read hears nothing.

#include "platform/widgets/ani_gif_widget.h"

#include "anigif/control/uc_ani_gif.h"
#include "anigif/test_support/test_gif_writer.h"
#include "platform/event_loop/qt_scheduler.h"
#include "platform/test_support/recording_message_boxes.h"
#include "platform/test_support/test_http_server.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace platform {
namespace {

// Builds in memory a 100 by 80 GIF of three frames, each covering the whole canvas and differing
// only by k, and copies the writer's bytes into a QByteArray.
QByteArray threeFrames()
{
    anigif::test::GifWriter w;
    w.header(100, 80, 0x81).table(4);
    for (std::uint8_t k = 1; k <= 3; ++k)
        w.graphicControl(1, 2).image(0, 0, 100, 80, k);
    const auto& bytes = w.trailer().bytes();
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

TEST(AniGifWidgetRemote, AServedGifLoadsAndPlays)
{
    // ok() sets Content-Length to the body's size, so /short arrives whole; its body is not a full
    // GIF, and the second load must end in failure.
    test::CannedServer server({{"/a.gif", test::ok(threeFrames())}, {"/short", test::ok("GIF89a-short")}});
    QtScheduler scheduler;
    RecordingMessageBoxes messages;
    AniGifWidget widget(scheduler, messages);
    widget.resize(100, 80);
    QStringList events;
    // Direct, as the signal hands out a bool reference for cancel.
    QObject::connect(
        &widget, &AniGifWidget::RemoteLoadComplete, &widget,
        [&](float w, float h, bool&) { events << QStringLiteral("complete %1 %2").arg(w).arg(h); },
        Qt::DirectConnection);
    QObject::connect(&widget, &AniGifWidget::RemoteLoadFailure, [&] { events << QStringLiteral("failure"); });
    QObject::connect(&widget, &AniGifWidget::FrameChanged, [&](qint32 frame, bool viaTimer) {
        // Only frame changes driven by the timer count, and none once three events are in.
        if (viaTimer && events.size() < 3)
            events << QStringLiteral("frame %1").arg(frame);
    });

    widget.control().LoadAnimatedGIF_Remote(server.url("/a.gif").toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.size() >= 3; }, 5000));
    // 1500 and 1200 are the 100 by 80 pixels at 15 twips per pixel.
    EXPECT_EQ(events, (QStringList{QStringLiteral("complete 1500 1200"), QStringLiteral("frame 1"),
                                   QStringLiteral("frame 2")}));
    EXPECT_EQ(widget.control().FrameCount(), 3);

    events.clear();
    widget.control().LoadAnimatedGIF_Remote(server.url("/short").toStdString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !events.isEmpty(); }, 5000));
    EXPECT_EQ(events, QStringList{QStringLiteral("failure")});
}

TEST(AniGifWidgetRemote, DestroyedWhileReadingHearsNothing)
{
    // Claims 1000 bytes but sends six, so the read stalls until the widget goes.
    test::CannedServer server(std::map<QByteArray, QByteArray>{{"/slow", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nGIF89a"}});
    QtScheduler scheduler;
    RecordingMessageBoxes messages;
    int heard = 0;
    {
        AniGifWidget widget(scheduler, messages);
        QObject::connect(&widget, &AniGifWidget::RemoteLoadFailure, [&] { ++heard; });
        widget.control().LoadAnimatedGIF_Remote(server.url("/slow").toStdString());
        // Lets the request reach the server; the widget is then destroyed mid-read.
        QTest::qWait(100);
    }
    // Leaves time for any late notice; the destructor dropped the readers, so none arrives.
    QTest::qWait(200);
    EXPECT_EQ(heard, 0);
}

} // namespace
} // namespace platform
