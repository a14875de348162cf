#include "tools/anigif/play_command.h"

#include "anigif/decode/test_gif_writer.h"
#include "anigif/decode/test_temp_dir.h"
#include "tools/anigif/test_anigif_run.h"

#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexmoro {
namespace {

using anigif::test::GifWriter;
using test::run;

// Two passes over frames of 40 and 60 ms, after the deferred decoding's
// 20 ms; the stepped delay and the play-only-once mode reach the control.
TEST(AnigifPlay, PrintsEveryEventOnTheVirtualClock)
{
    anigif::test::TempDir dir;
    GifWriter w;
    w.header(2, 1, 0x80).table(2).loops(2);
    w.graphicControl(1, 6).image(0, 0, 2, 1, 0).graphicControl(1, 4).image(0, 0, 2, 1, 1).trailer();
    const std::string gif = dir.write(u8"a.gif", w.bytes());

    const CapturedRun played = run({"play", gif, "--seconds", "1", "--min-delay", "10"});
    EXPECT_EQ(played.code, ExitCode::Ok);
    EXPECT_EQ(played.out, "80 FrameChanged 1 true\n"
                          "120 FrameChanged 2 true\n"
                          "180 FrameChanged 1 true\n"
                          "220 FrameChanged 2 true\n"
                          "220 LoopsEnded\n");

    const CapturedRun stepped = run({"play", gif, "--seconds", "0.25", "--stepped-delay", "100"});
    EXPECT_EQ(stepped.out, "120 FrameChanged 1 true\n220 FrameChanged 2 true\n");

    const CapturedRun held = run({"play", gif, "--delay-animation", "2"});
    EXPECT_EQ(held.out, "20 FrameChanged 1 false\n");

    EXPECT_EQ(run({"play", gif, "--seconds"}).code, ExitCode::Usage);
    EXPECT_EQ(run({"play", gif, "--seconds", "-1"}).code, ExitCode::Usage);
    EXPECT_EQ(run({"play", (dir.path() / "missing.gif").string()}).code, ExitCode::InputUnreadable);
}

// An address goes through the control's remote load, read for real from a
// server on 127.0.0.1: the offer with the header's size in twips comes first.
TEST(AnigifPlay, PlaysAnAddress)
{
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    GifWriter w;
    w.header(2, 1, 0x80).table(2).loops(1).graphicControl(1, 6).image(0, 0, 2, 1, 0).image(0, 0, 2, 1, 1).trailer();
    const QByteArray gif(reinterpret_cast<const char*>(w.bytes().data()), static_cast<qsizetype>(w.bytes().size()));
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket* socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, gif] {
            const bool found = socket->readAll().startsWith("GET /a.gif ");
            socket->write(found ? "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(gif.size()) + "\r\n\r\n" + gif
                                : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n"));
        });
    });
    const std::string base = "http://127.0.0.1:" + std::to_string(server.serverPort());

    const CapturedRun played = run({"play", base + "/a.gif", "--seconds", "1"});
    EXPECT_EQ(played.code, ExitCode::Ok);
    EXPECT_EQ(played.out, "0 RemoteLoadComplete 30 15\n"
                          "80 FrameChanged 1 true\n"
                          "130 FrameChanged 2 true\n"
                          "130 LoopsEnded\n");
    const CapturedRun missing = run({"play", base + "/missing.gif"});
    EXPECT_EQ(missing.code, ExitCode::InputUnreadable);
    EXPECT_EQ(missing.out, "0 RemoteLoadFailure\n");
}

} // namespace
} // namespace vexmoro
