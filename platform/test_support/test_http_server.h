#pragma once
// For the tests: an HTTP server on 127.0.0.1 in the test's own event loop,
// answering each request from a table of canned responses by path. An empty
// response drops the connection; a response shorter than it claims stalls.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <map>

namespace platform::test {

// Answers each request from a table of canned responses by path; "" drops
// the connection, and a response without its end stalls.
class CannedServer {
public:
    explicit CannedServer(std::map<QByteArray, QByteArray> responses)
        : m_responses(std::move(responses))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
        });
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
    }
    QString url(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(QLatin1String(path));
    }

private:
    void answer(QTcpSocket* socket)
    {
        const QByteArray request = socket->readAll();
        const QByteArray path = request.mid(4, request.indexOf(' ', 4) - 4);
        const QByteArray response = m_responses.count(path) ? m_responses.at(path) : QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        if (response.isEmpty()) {
            socket->abort();
            return;
        }
        socket->write(response);
    }

    std::map<QByteArray, QByteArray> m_responses;
    QTcpServer m_server;
};

inline QByteArray ok(const QByteArray& body)
{
    return "HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
}

} // namespace platform::test
