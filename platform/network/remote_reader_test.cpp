// The background reader against a real HTTP server on 127.0.0.1, made by the
// test, and against local files.

#include "platform/network/remote_reader.h"

#include "platform/test_support/test_http_server.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <variant>

namespace platform {
namespace {

using namespace std::chrono_literals;
using test::CannedServer;
using test::ok;

// What one read ended with: its data or its failure.
using Outcome = std::variant<std::monostate, QByteArray, QString>;

Outcome readToEnd(RemoteReader& reader, const QString& target)
{
    Outcome outcome;
    int calls = 0;
    if (!reader.start(
            target, [&](const QByteArray& d) { outcome = d, ++calls; }, [&](const QString& r) { outcome = r, ++calls; }))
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
    for (const char* path : {"/to-file", "/loop", "/error", "/missing", "/drop", "/claims-too-much", "/too-long",
                             "/stall"})
        EXPECT_TRUE(std::holds_alternative<QString>(readToEnd(reader, server.url(path)))) << path;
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
    struct Case { const char* path; const char* reason; };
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

// A new read replaces the running one, which reports nothing; a cancelled
// read and a destroyed reader report nothing either.
TEST_F(RemoteReaderTest, ReplacedAndCancelledReadsStaySilent)
{
    CannedServer server({{"/a", ok("first")}, {"/b", ok("second")}});
    RemoteReader reader;
    QStringList heard;
    const auto record = [&](const char* tag) {
        return [&heard, tag](const auto&) { heard << QLatin1String(tag); };
    };
    ASSERT_TRUE(reader.start(server.url("/a"), record("a done"), record("a failed")));
    ASSERT_TRUE(reader.start(server.url("/b"), record("b done"), record("b failed")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !heard.isEmpty(); }, 5000));
    QTest::qWait(100);
    EXPECT_EQ(heard, QStringList{QStringLiteral("b done")});

    heard.clear();
    ASSERT_TRUE(reader.start(server.url("/a"), record("a done"), record("a failed")));
    reader.cancel();
    {
        RemoteReader doomed;
        ASSERT_TRUE(doomed.start(server.url("/b"), record("b done"), record("b failed")));
    }
    QTest::qWait(200);
    EXPECT_TRUE(heard.isEmpty());
}

} // namespace
} // namespace platform
