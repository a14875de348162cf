#include "platform/network/remote_reader.h"

#include "platform/files/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace platform {
namespace {

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty();
}

QString seconds(std::chrono::milliseconds duration)
{
    return QString::number(static_cast<double>(duration.count()) / 1000.0);
}

} // namespace

RemoteReader::RemoteReader(RemoteReadLimits limits, QObject* parent)
    : QObject(parent)
    , m_limits(limits)
    , m_network(new QNetworkAccessManager(this))
    , m_deadline(new QTimer(this))
    , m_headerTimer(new QTimer(this))
{
    m_deadline->setSingleShot(true);
    connect(m_deadline, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("took longer than %1 s").arg(seconds(m_limits.deadline))); });
    m_headerTimer->setSingleShot(true);
    connect(m_headerTimer, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("no complete headers within %1 s").arg(seconds(m_limits.headerTimeout))); });
}

RemoteReader::~RemoteReader()
{
    cancel();
    // The reader may go from inside a signal of the reply, which Qt still
    // uses when the signal returns: the manager and its replies go later.
    m_network->setParent(nullptr);
    m_network->deleteLater();
}

bool RemoteReader::start(const QString& target, Finished finished, Failed failed)
{
    if (running()) {
        const QPointer<RemoteReader> alive(this);
        fail(QStringLiteral("replaced by a newer load"));
        if (!alive)
            return false;
    }
    cancel();
    const QUrl url(target);
    QString localPath;
    if (url.isLocalFile())
        localPath = url.toLocalFile();
    else if (!isWebAddress(url))
        localPath = target;
    if (!localPath.isEmpty() && !QFileInfo(localPath).isFile())
        return false;

    m_finished = std::move(finished);
    m_failed = std::move(failed);
    m_pieces.clear();
    m_count = 0;
    if (!localPath.isEmpty()) {
        startLocal(localPath);
        return true;
    }
    m_address = url;
    m_redirects = 0;
    m_deadline->start(m_limits.deadline);
    get(url);
    return true;
}

// One request of the read; a redirect makes the next. The reader follows
// redirects itself: Qt's own following ended some chains as a success with
// "HTTP status 100" and no data.
void RemoteReader::get(const QUrl& url)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(static_cast<int>(m_limits.stallTimeout.count()));
    // Asked for by name, so Qt inflates nothing on its own.
    request.setRawHeader("Accept-Encoding", "identity");
    m_reply = m_network->get(request);
    // Unbounded, the network stack buffers whatever the server sends while
    // the reader is not looking: gigabytes from a server that never stops.
    m_reply->setReadBufferSize(kReadBufferBytes);
    m_headerTimer->start(m_limits.headerTimeout);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &RemoteReader::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &RemoteReader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &RemoteReader::onFinished);
}

void RemoteReader::onMetaData()
{
    m_headerTimer->stop();
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status >= 300)
        return; // an error or a redirect: its body is no part of the data
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(m_limits.maxBytes));
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        fail(QStringLiteral("sent compressed (Content-Encoding: %1), which was not asked for")
                 .arg(QString::fromLatin1(encoding.left(40))));
}

void RemoteReader::startLocal(const QString& path)
{
    m_localPending = true;
    const quint64 generation = ++m_generation;
    // Delivered from the event loop, as a network read would be.
    QTimer::singleShot(0, this, [this, path, generation] {
        if (generation != m_generation)
            return;
        m_localPending = false;
        const auto read = readRegularFile(QFile::encodeName(path), m_limits.maxBytes);
        if (const auto* failed = std::get_if<FileReadFailure>(&read))
            return fail(failed->kind == FileReadFailure::Kind::TooLarge
                            ? QStringLiteral("larger than %1 bytes").arg(m_limits.maxBytes)
                        : failed->reason.isEmpty() ? QStringLiteral("not a regular file")
                                                   : failed->reason);
        const Finished finished = std::move(m_finished);
        m_failed = nullptr;
        finished(std::get<QByteArray>(read));
    });
}

void RemoteReader::follow(const QUrl& next)
{
    if (!isWebAddress(next))
        return fail(QStringLiteral("redirected to an address that is not http or https"));
    // As Qt's own "no less safe" policy: what was private stays private.
    if (m_address.scheme() == QLatin1String("https") && next.scheme() == QLatin1String("http"))
        return fail(QStringLiteral("redirected from https to plain http"));
    if (++m_redirects > m_limits.maxRedirects)
        return fail(QStringLiteral("more than %1 redirects").arg(m_limits.maxRedirects));
    m_address = next;
    dropReply();
    m_pieces.clear(); // a redirect's own body is no part of the data
    m_count = 0;
    get(next);
}

void RemoteReader::onReadyRead()
{
    // A bounded piece at a time, checking the limit as the count grows: one
    // byte past it ends the read.
    while (m_reply && m_reply->bytesAvailable() > 0) {
        const qint64 room = m_limits.maxBytes + 1 - m_count;
        QByteArray piece = m_reply->read(std::min({m_reply->bytesAvailable(), kReadBufferBytes, room}));
        if (piece.isEmpty())
            return;
        m_count += piece.size();
        m_pieces.push_back(std::move(piece));
        if (m_count > m_limits.maxBytes)
            return fail(QStringLiteral("larger than %1 bytes").arg(m_limits.maxBytes));
    }
}

void RemoteReader::onFinished()
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    // Only a success is data: an error page, or a redirect left unfollowed, is
    // not. A server's error is told by its status, shorter than Qt's words.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto statusReason = [&] {
        return QStringLiteral("HTTP status %1 %2")
            .arg(status)
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString())
            .trimmed();
    };
    if (status >= 400)
        return fail(statusReason());
    // A cancelled read is disconnected first: a cancel reported here is the
    // transfer timeout's.
    if (reply->error() == QNetworkReply::OperationCanceledError)
        return fail(QStringLiteral("timed out: no data for %1 s").arg(seconds(m_limits.stallTimeout)));
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (status >= 300 && status < 400 && target.isValid())
        return follow(m_address.resolved(target));
    if (status < 200 || status >= 300)
        return fail(statusReason());
    onReadyRead();
    if (!m_reply)
        return; // over the limit: already failed
    m_reply = nullptr;
    m_deadline->stop();
    m_headerTimer->stop();
    reply->deleteLater();
    const Finished finished = std::move(m_finished);
    m_failed = nullptr;
    // Joined with one piece in hand at a time, so the peak stays near the data's size.
    QByteArray data;
    data.reserve(m_count);
    for (; !m_pieces.empty(); m_pieces.pop_front())
        data += m_pieces.front();
    m_count = 0;
    finished(data);
}

void RemoteReader::fail(const QString& reason)
{
    const Failed failed = std::move(m_failed);
    cancel();
    if (failed)
        failed(reason);
}

bool readForControl(RemoteReader& reader, const QString& target, const std::string& name, ReadComplete complete,
                    ReadFailed failed)
{
    return reader.start(
        target,
        [name, complete = std::move(complete)](const QByteArray& data) {
            complete({anigif::kAsyncReadComplete, name, std::vector<std::uint8_t>(data.begin(), data.end())});
        },
        [name, failed = std::move(failed)](const QString& reason) {
            failed({anigif::kAsyncReadFailed, name, {}}, reason);
        });
}

void RemoteReader::cancel()
{
    ++m_generation;
    m_localPending = false;
    m_finished = nullptr;
    m_failed = nullptr;
    m_pieces.clear();
    m_count = 0;
    m_deadline->stop();
    m_headerTimer->stop();
    dropReply();
}

void RemoteReader::dropReply()
{
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        // No abort(): it reports an error of its own, and the connection's
        // end a second one, which Qt complains about on the terminal
        // ("Internal problem, this method must only be called once"). The
        // reply's destruction ends the transfer without a word.
        reply->deleteLater();
    }
}

} // namespace platform
