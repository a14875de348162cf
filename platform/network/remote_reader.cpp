#include "platform/network/remote_reader.h"

#include "platform/files/regular_file.h"

#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace platform {
namespace {

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
           && !url.host().isEmpty();
}

} // namespace

RemoteReader::RemoteReader(RemoteReadLimits limits, QObject* parent)
    : QObject(parent)
    , m_limits(limits)
    , m_network(new QNetworkAccessManager(this))
{
}

RemoteReader::~RemoteReader()
{
    cancel();
}

bool RemoteReader::start(const QString& target, Finished finished, Failed failed)
{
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
    m_data.clear();
    if (!localPath.isEmpty()) {
        startLocal(localPath);
        return true;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    request.setTransferTimeout(static_cast<int>(m_limits.stallTimeout.count()));
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl& next) {
        if (isWebAddress(next))
            emit m_reply->redirectAllowed();
        else
            fail(QStringLiteral("redirected to an address that is not http or https"));
    });
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes)
            fail(QStringLiteral("larger than %1 bytes").arg(m_limits.maxBytes));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &RemoteReader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &RemoteReader::onFinished);
    return true;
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
                            : failed->reason.isEmpty() ? QStringLiteral("not a regular file") : failed->reason);
        const Finished finished = std::move(m_finished);
        m_failed = nullptr;
        finished(std::get<QByteArray>(read));
    });
}

void RemoteReader::onReadyRead()
{
    if (!m_reply)
        return;
    m_data += m_reply->readAll();
    if (m_data.size() > m_limits.maxBytes)
        fail(QStringLiteral("larger than %1 bytes").arg(m_limits.maxBytes));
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
        return fail(QStringLiteral("timed out: no data for %1 s").arg(m_limits.stallTimeout.count() / 1000.0));
    if (reply->error() != QNetworkReply::NoError)
        return fail(reply->errorString());
    if (status < 200 || status >= 300)
        return fail(statusReason());
    m_data += reply->readAll();
    if (m_data.size() > m_limits.maxBytes)
        return fail(QStringLiteral("larger than %1 bytes").arg(m_limits.maxBytes));
    m_reply = nullptr;
    reply->deleteLater();
    const Finished finished = std::move(m_finished);
    m_failed = nullptr;
    const QByteArray data = std::exchange(m_data, {});
    finished(data);
}

void RemoteReader::fail(const QString& reason)
{
    const Failed failed = std::move(m_failed);
    cancel();
    if (failed)
        failed(reason);
}

void RemoteReader::cancel()
{
    ++m_generation;
    m_localPending = false;
    m_finished = nullptr;
    m_failed = nullptr;
    m_data.clear();
    if (QNetworkReply* reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

} // namespace platform
