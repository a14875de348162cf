// The background reader against a real HTTP server on 127.0.0.1, made by the
// test, and against local files.

#include "platform/network/remote_reader.h"

#include "platform/test_support/test_http_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

namespace platform {
namespace {

using namespace std::chrono_literals;
using test::CannedServer;
using test::ok;
using test::StreamingServer;

// What one read ended with: its data or its failure.
using Outcome = std::variant<std::monostate, QByteArray, QString>;

Outcome readToEnd(RemoteReader& reader, const QString& target)
{
    Outcome outcome;
    int calls = 0;
    if (!reader.start(
            target, [&](const QByteArray& d) { outcome = d, ++calls; },
            [&](const QString& r) { outcome = r, ++calls; }))
        return QStringLiteral("refused");
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000)) << target.toStdString();
    QTest::qWait(50); // nothing more may arrive
    EXPECT_EQ(calls, 1) << target.toStdString();
    return outcome;
}

// The test program's application object runs the network and the server.
class RemoteReaderTest : public ::testing::Test {};

TEST_F(RemoteReaderTest, ReadsAddressesAndFailsOnEveryBadAnswer)
{
    const QByteArray gif("GIF89a-some-bytes-of-a-gif");
    CannedServer server({
        {"/good.gif", ok(gif)},
        {"/moved", "HTTP/1.1 302 Found\r\nLocation: /good.gif\r\nContent-Length: 0\r\n\r\n"},
        {"/to-file", "HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n\r\n"},
        {"/loop", "HTTP/1.1 302 Found\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n"},
        {"/error", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 3\r\n\r\nGIF"},
        {"/drop", ""},
        {"/claims-too-much", "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\nGIF89a"},
        {"/too-long", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(3000, 'x')},
        {"/stall", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nGIF89a"},
    });
    RemoteReader reader({.maxBytes = 1000, .stallTimeout = 300ms, .maxRedirects = 3});
    EXPECT_EQ(readToEnd(reader, server.url("/good.gif")), Outcome(gif));
    EXPECT_EQ(readToEnd(reader, server.url("/moved")), Outcome(gif));
    for (const char* path :
         {"/to-file", "/loop", "/error", "/missing", "/drop", "/claims-too-much", "/too-long", "/stall"})
        EXPECT_TRUE(std::holds_alternative<QString>(readToEnd(reader, server.url(path)))) << path;
    // A chain at its limit says so, not "HTTP status 100".
    EXPECT_EQ(readToEnd(reader, server.url("/loop")), Outcome(QStringLiteral("more than 3 redirects")));
}

// A server that never stops sending: before, the network stack buffered it
// all while the reader was not looking (1.3 GB in 7 s). The read fails the
// moment it passes the limit, and the reading process's memory stays within
// the limit and a margin. The read runs in a process of its own whose peak
// memory it reports; this test is the server.
TEST_F(RemoteReaderTest, EndlessStreamEndsAtTheLimitWithBoundedMemory)
{
    constexpr qint64 kLimit = 64 * 1024 * 1024;
    const QByteArray chunk = QByteArray(64 * 1024, 'G');
    const QByteArray framed = QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n";
    qint64 sent = 0;
    QElapsedTimer clock;
    clock.start();
    qint64 limitPassedAt = -1;
    StreamingServer server([&](QTcpSocket& socket) {
        socket.write("HTTP/1.1 200 OK\r\nContent-Type: image/gif\r\nTransfer-Encoding: chunked\r\n\r\n");
        // As fast as the reader takes it, with a little in hand, forever.
        const auto pump = [&, s = &socket] {
            while (s->bytesToWrite() < 4 * framed.size()) {
                s->write(framed);
                sent += chunk.size();
                if (sent > kLimit && limitPassedAt < 0)
                    limitPassedAt = clock.elapsed();
            }
        };
        QObject::connect(&socket, &QTcpSocket::bytesWritten, &socket, pump);
        pump();
    });

    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Freed memory held back by the sanitizer is not the reader's.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":quarantine_size_mb=4"));
    probe.setProcessEnvironment(environment);
    QByteArray output;
    qint64 failedAt = -1;
    QObject::connect(&probe, &QProcess::readyReadStandardOutput, [&] {
        output += probe.readAllStandardOutput();
        if (failedAt < 0 && output.contains("failed"))
            failedAt = clock.elapsed();
    });
    probe.start(QStringLiteral(REMOTE_READ_PROBE), {server.url("/endless"), QString::number(kLimit)});
    ASSERT_TRUE(probe.waitForStarted());
    // A hang guard only: a bounded read of 64 MiB from this machine takes a second or two.
    EXPECT_TRUE(QTest::qWaitFor([&] { return probe.state() == QProcess::NotRunning; }, 60'000));
    if (probe.state() != QProcess::NotRunning) {
        probe.kill();
        probe.waitForFinished();
    }
    output += probe.readAllStandardOutput();
    EXPECT_TRUE(output.startsWith("failed: larger than 67108864 bytes")) << output.toStdString();
    const QList<QByteArray> words = output.mid(output.indexOf("peak ")).split(' ');
    const qint64 peakKiB = words.value(1).trimmed().toLongLong();
    EXPECT_GT(peakKiB, 0) << output.toStdString();
    EXPECT_LT(peakKiB, 128 * 1024) << "peak memory of the reading process";
    ASSERT_GE(limitPassedAt, 0);
    EXPECT_LT(failedAt - limitPassedAt, 5000) << "milliseconds from passing the limit to the failure";
    std::printf("endless stream: peak %lld KiB, failed %lld ms after the limit was passed, %lld MiB sent\n",
                static_cast<long long>(peakKiB), static_cast<long long>(failedAt - limitPassedAt),
                static_cast<long long>(sent >> 20));
}

// Servers that pace their bytes so the stall timer never fires: before, a
// byte every few seconds kept a read alive forever, and endless header lines
// held it for 35 s. The overall deadline ends both.
TEST_F(RemoteReaderTest, DripsEndAtTheDeadline)
{
    struct Case {
        const char* name;
        QByteArray head; // written at once
        QByteArray drip; // then written again every 50 ms
    };
    const Case cases[] = {
        {"a byte at a time", "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nGIF89a", "x"},
        {"a body without an end", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nGIF89a", "xxxxxxxx"},
        {"endless header lines", "HTTP/1.1 200 OK\r\n", "X-Padding: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"},
        {"one endless header line", "HTTP/1.1 200 OK\r\nX-Padding: ", QByteArray(1024, 'a')},
    };
    for (const Case& c : cases) {
        StreamingServer server([&](QTcpSocket& socket) {
            socket.write(c.head);
            auto* timer = new QTimer(&socket);
            QObject::connect(timer, &QTimer::timeout, &socket, [&c, s = &socket] { s->write(c.drip); });
            timer->start(50);
        });
        RemoteReader reader({.maxBytes = 1 << 20, .stallTimeout = 5s, .deadline = 700ms});
        QElapsedTimer clock;
        clock.start();
        const Outcome outcome = readToEnd(reader, server.url("/drip"));
        const auto* reason = std::get_if<QString>(&outcome);
        ASSERT_NE(reason, nullptr) << c.name;
        EXPECT_EQ(*reason, QStringLiteral("took longer than 0.7 s")) << c.name;
        EXPECT_LT(clock.elapsed(), 4000) << c.name;
    }
}

// A redirect from https to plain http would send on in the clear what the
// user asked to keep private; https to https, and http to https, are fine.
TEST_F(RemoteReaderTest, RefusesARedirectFromHttpsToHttp)
{
    QFile certificateFile(QStringLiteral(VEXMORO_TESTDATA_DIR "/localhost.crt"));
    ASSERT_TRUE(certificateFile.open(QIODevice::ReadOnly));
    const QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    QSslConfiguration configuration = trusting;
    configuration.addCaCertificates(QSslCertificate::fromData(certificateFile.readAll()));
    QSslConfiguration::setDefaultConfiguration(configuration);

    const QByteArray gif("GIF89a-over-tls");
    CannedServer plain({{"/good.gif", ok(gif)}});
    const QByteArray toPlain =
        "HTTP/1.1 302 Found\r\nLocation: " + plain.url("/good.gif").toUtf8() + "\r\nContent-Length: 0\r\n\r\n";
    CannedServer secure({{"/good.gif", ok(gif)},
                         {"/moved", "HTTP/1.1 302 Found\r\nLocation: /good.gif\r\nContent-Length: 0\r\n\r\n"},
                         {"/to-plain", toPlain}},
                        QStringLiteral(VEXMORO_TESTDATA_DIR "/localhost.crt"),
                        QStringLiteral(VEXMORO_TESTDATA_DIR "/localhost.key"));
    const QByteArray toSecure =
        "HTTP/1.1 302 Found\r\nLocation: " + secure.url("/good.gif").toUtf8() + "\r\nContent-Length: 0\r\n\r\n";
    CannedServer upgrade({{"/to-secure", toSecure}});

    RemoteReader reader;
    EXPECT_EQ(readToEnd(reader, secure.url("/good.gif")), Outcome(gif));
    EXPECT_EQ(readToEnd(reader, secure.url("/moved")), Outcome(gif));
    EXPECT_EQ(readToEnd(reader, upgrade.url("/to-secure")), Outcome(gif));
    EXPECT_EQ(readToEnd(reader, secure.url("/to-plain")),
              Outcome(QStringLiteral("redirected from https to plain http")));
    QSslConfiguration::setDefaultConfiguration(trusting);
}

// The reasons reach a person (anigif view shows them): a server's error by
// its status, not Qt's long sentence; a stall as a timeout, not "Operation canceled".
TEST_F(RemoteReaderTest, FailuresSayWhy)
{
    CannedServer server({
        {"/error", "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 3\r\n\r\nGIF"},
        {"/stall", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nGIF89a"},
    });
    RemoteReader reader({.maxBytes = 1000, .stallTimeout = 300ms, .maxRedirects = 3});
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"/missing", "HTTP status 404 Not Found"},
        {"/error", "HTTP status 500 Internal Server Error"},
        {"/stall", "timed out: no data for 0.3 s"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readToEnd(reader, server.url(c.path)), Outcome(QString::fromUtf8(c.reason))) << c.path;
}

TEST_F(RemoteReaderTest, ReadsLocalFilesAndRefusesWhatIsNotOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("a.gif"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("GIF87a...");
    file.close();
    RemoteReader reader;
    EXPECT_EQ(readToEnd(reader, path), Outcome(QByteArray("GIF87a...")));
    EXPECT_EQ(readToEnd(reader, QUrl::fromLocalFile(path).toString()), Outcome(QByteArray("GIF87a...")));
    EXPECT_EQ(readToEnd(reader, dir.path()), Outcome(QStringLiteral("refused"))) << "a folder";
    EXPECT_EQ(readToEnd(reader, QStringLiteral("ftp://127.0.0.1/a.gif")), Outcome(QStringLiteral("refused")));
}

// A new read replaces the running one, which fails at once: before, it
// ended without a word and its caller waited for ever. A cancelled read and a
// destroyed reader report nothing.
TEST_F(RemoteReaderTest, ReplacedReadsFailAndCancelledOnesStaySilent)
{
    CannedServer server({{"/a", ok("first")}, {"/b", ok("second")}});
    RemoteReader reader;
    QStringList heard;
    const auto record = [&](const char* tag) {
        return [&heard, tag](const auto& outcome) {
            heard << QLatin1String(tag);
            if constexpr (std::is_same_v<std::decay_t<decltype(outcome)>, QString>)
                heard << outcome;
        };
    };
    ASSERT_TRUE(reader.start(server.url("/a"), record("a done"), record("a failed")));
    ASSERT_TRUE(reader.start(server.url("/b"), record("b done"), record("b failed")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return heard.size() == 3; }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(heard, (QStringList{QStringLiteral("a failed"), QStringLiteral("replaced by a newer load"),
                                  QStringLiteral("b done")}));

    heard.clear();
    ASSERT_TRUE(reader.start(server.url("/a"), record("a done"), record("a failed")));
    reader.cancel();
    {
        RemoteReader doomed;
        ASSERT_TRUE(doomed.start(server.url("/b"), record("b done"), record("b failed")));
    }
    QTest::qWait(200);
    EXPECT_TRUE(heard.isEmpty());

    // A handler of the replaced read's failure may destroy the reader.
    auto owned = std::make_unique<RemoteReader>();
    ASSERT_TRUE(owned->start(server.url("/a"), record("a done"), [&](const QString&) { owned.reset(); }));
    EXPECT_FALSE(owned->start(server.url("/b"), record("b done"), record("b failed")));
    EXPECT_EQ(owned, nullptr);
    QTest::qWait(200);
    EXPECT_TRUE(heard.isEmpty());
}

// Answers meant to hold the reader or its memory: each ends at once with a
// reason of its own, and without Qt's complaint about a reply reporting two
// errors, which it printed on the terminal for some of them.
TEST_F(RemoteReaderTest, HostileAnswersEndWithTheirOwnReason)
{
    struct Case {
        const char* name;
        QByteArray head;   // written at once
        QByteArray stream; // then written without end, as fast as it is taken; empty: the connection closes
        const char* reason;
    };
    const Case cases[] = {
        {"header lines without end", "HTTP/1.1 200 OK\r\n", "X-Padding: " + QByteArray(1000, 'a') + "\r\n",
         "no complete headers within 1.5 s"},
        {"one header line without end", "HTTP/1.1 200 OK\r\nX-Padding: ", QByteArray(4096, 'a'),
         "no complete headers within 1.5 s"},
        {"4 GiB claimed, then the connection closes",
         "HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\n",
         {},
         "larger than 1000 bytes"},
        {"4 GiB claimed, a few bytes, then it closes",
         "HTTP/1.1 200 OK\r\nContent-Length: 4294967296\r\n\r\nGIF89a",
         {},
         "larger than 1000 bytes"},
        // The first bytes of a gzip stream of zeros, as a bomb starts.
        {"a gzip body though none was asked for",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\n\r\n\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03",
         QByteArray(4096, '\0'), "sent compressed (Content-Encoding: gzip), which was not asked for"},
    };
    QStringList complaints;
    static QStringList* sink = nullptr;
    sink = &complaints;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { *sink << text; });
    for (const Case& c : cases) {
        StreamingServer server([&](QTcpSocket& socket) {
            socket.write(c.head);
            if (c.stream.isEmpty()) {
                socket.disconnectFromHost();
                return;
            }
            // From a timer, not on every bytesWritten: in this one thread a
            // pump that never rests would starve the reader's own timers.
            auto* pump = new QTimer(&socket);
            QObject::connect(pump, &QTimer::timeout, &socket, [&c, s = &socket] {
                while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < 4 * c.stream.size())
                    s->write(c.stream);
            });
            pump->start(1);
        });
        // Stall and deadline far off: the reason tells which bound ended the read.
        // The header bound leaves a loaded machine time to answer the cases that end otherwise.
        RemoteReader reader({.maxBytes = 1000, .headerTimeout = 1500ms, .stallTimeout = 60s, .deadline = 60s});
        EXPECT_EQ(readToEnd(reader, server.url("/hostile")), Outcome(QString::fromUtf8(c.reason))) << c.name;
    }
    QTest::qWait(200);
    qInstallMessageHandler(previous);
    EXPECT_TRUE(complaints.filter(QStringLiteral("Internal problem")).isEmpty()) << complaints.join('\n').toStdString();
}

} // namespace
} // namespace platform
