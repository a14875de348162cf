#pragma once
// For the tests: HTTP servers on 127.0.0.1 in the test's own event loop.
// CannedServer answers each request from a table of canned responses by path
// (an empty response drops the connection; a response shorter than it claims
// stalls); StreamingServer hands each connection to the test's own script,
// for servers that never stop or drip; TlsServer is CannedServer over TLS.

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslServer>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace platform::test {

// Answers each request from a table of canned responses by path; "" drops
// the connection, and a response without its end stalls. With a certificate
// and its key it speaks TLS (https:// addresses).
class CannedServer {
public:
    explicit CannedServer(std::map<QByteArray, QByteArray> responses)
        : CannedServer(std::move(responses), std::make_unique<QTcpServer>(), "http")
    {
    }
    CannedServer(std::map<QByteArray, QByteArray> responses, const QString& certificateFile, const QString& keyFile)
        : CannedServer(std::move(responses), tlsServer(certificateFile, keyFile), "https")
    {
    }
    QString url(const char* path) const
    {
        return QStringLiteral("%1://127.0.0.1:%2%3")
            .arg(QLatin1String(m_scheme))
            .arg(m_server->serverPort())
            .arg(QLatin1String(path));
    }

private:
    CannedServer(std::map<QByteArray, QByteArray> responses, std::unique_ptr<QTcpServer> server, const char* scheme)
        : m_responses(std::move(responses))
        , m_server(std::move(server))
        , m_scheme(scheme)
    {
        // Not newConnection: a TLS server offers a connection once its handshake is done.
        QObject::connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, [this] {
            while (QTcpSocket* socket = m_server->nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        EXPECT_TRUE(m_server->listen(QHostAddress::LocalHost));
    }
    static std::unique_ptr<QTcpServer> tlsServer(const QString& certificateFile, const QString& keyFile)
    {
        QFile certificate(certificateFile);
        QFile key(keyFile);
        EXPECT_TRUE(certificate.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        configuration.setLocalCertificate(QSslCertificate(&certificate));
        configuration.setPrivateKey(QSslKey(&key, QSsl::Ec));
        configuration.setPeerVerifyMode(QSslSocket::VerifyNone);
        auto server = std::make_unique<QSslServer>();
        server->setSslConfiguration(configuration);
        return server;
    }

    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        const QByteArray path = request.mid(4, request.indexOf(' ', 4) - 4);
        const QByteArray response = m_responses.count(path)
                                        ? m_responses.at(path)
                                        : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        if (response.isEmpty()) {
            socket->abort();
            return;
        }
        socket->write(response);
    }

    std::map<QByteArray, QByteArray> m_responses;
    std::unique_ptr<QTcpServer> m_server;
    const char* m_scheme;
};

// Hands every connection, once its request has arrived, to the test's script,
// which writes as it likes (from timers, or whenever the socket drains). The
// sockets are the server's children.
class StreamingServer {
public:
    using Script = std::function<void(QTcpSocket& socket)>;
    explicit StreamingServer(Script script)
        : m_script(std::move(script))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (socket->readAll().contains("\r\n\r\n") && !socket->property("started").toBool()) {
                        socket->setProperty("started", true);
                        m_script(*socket);
                    }
                });
            }
        });
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }

private:
    Script m_script;
    QTcpServer m_server;
};

inline QByteArray ok(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace platform::test
