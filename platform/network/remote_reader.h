#pragma once
// Reads a GIF in the background for the control's host: an http:// or
// https:// address through Qt's network access, a file: URL or a plain local
// path from the disk. One read at a time: starting another ends the running
// one as a failure ("replaced by a newer load"); cancelling drops it, and it
// then reports nothing. Reads are bounded: a size limit held as the data
// arrives (the network buffers at most kReadBufferBytes past what was read),
// a few seconds for the status line and headers, a stall timeout, an overall
// deadline, and redirects only between http(s) addresses, never from https to
// http, a few at most; an HTTP error status is a failure, never data, and so
// is a compressed body: the reader asks for none (a GIF is compressed
// already, and inflating a few bytes could make gigabytes).

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <anigif/control_host.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace platform {

struct RemoteReadLimits {
    qint64 maxBytes = 64 * 1024 * 1024; // far above any real animated GIF
    // From each request to the end of its headers. Qt reads the header
    // section a byte at a time, without a limit of its own, and its stall
    // timer counts only body bytes: a server sending header lines without
    // end kept a core busy until the stall timeout.
    std::chrono::milliseconds headerTimeout{5'000};
    std::chrono::milliseconds stallTimeout{30'000};
    // The whole read, however the server paces its bytes or headers.
    std::chrono::milliseconds deadline{120'000};
    int maxRedirects = 5;
};

// What the network stack may hold of a reply before the reader takes it.
inline constexpr qint64 kReadBufferBytes = 1024 * 1024;

class RemoteReader final : public QObject {
public:
    // Called once per read, never after cancel() or the reader's destruction.
    // The reader may be destroyed from inside either.
    using Finished = std::function<void(const QByteArray& data)>;
    using Failed = std::function<void(const QString& reason)>;

    explicit RemoteReader(RemoteReadLimits limits = {}, QObject* parent = nullptr);
    ~RemoteReader() override;

    // False, with nothing started, for a target that is neither an http(s)
    // address, a file: URL nor an existing path. The outcome comes later,
    // from the event loop, also for a local file. A read still running fails
    // first, whatever the new target; false also when a handler of that
    // failure destroyed the reader.
    bool start(const QString& target, Finished finished, Failed failed);
    void cancel();
    bool running() const { return m_reply != nullptr || m_localPending; }

private:
    void startLocal(const QString& path);
    void onMetaData();
    void onReadyRead();
    void get(const QUrl& url);
    void follow(const QUrl& next);
    void dropReply();
    void onFinished();
    void fail(const QString& reason);

    RemoteReadLimits m_limits;
    QNetworkAccessManager* m_network;
    QNetworkReply* m_reply = nullptr; // the running network read, a child of m_network
    QTimer* m_deadline;
    QTimer* m_headerTimer; // the running request's headers
    QUrl m_address;        // where the running read is now, after the redirects so far
    int m_redirects = 0;
    // The data so far in pieces of at most kReadBufferBytes: one array grown
    // by copying would hold its old and new copies at once, twice the limit.
    std::deque<QByteArray> m_pieces;
    qint64 m_count = 0;
    Finished m_finished;
    Failed m_failed;
    bool m_localPending = false;
    quint64 m_generation = 0; // tells a queued local completion that it was cancelled
};

// Reads target for the control's background read `name`: the outcome comes
// as the notice the control takes, complete (kAsyncReadComplete, with the
// data) or failed (kAsyncReadFailed, with the reader's reason beside it).
// False, with nothing started, where start() refuses the target. The
// control's header only: the reader links nothing of the control.
using ReadComplete = std::function<void(const anigif::AsyncProperty& notice)>;
using ReadFailed = std::function<void(const anigif::AsyncProperty& notice, const QString& reason)>;
bool readForControl(RemoteReader& reader, const QString& target, const std::string& name, ReadComplete complete,
                    ReadFailed failed);

} // namespace platform
