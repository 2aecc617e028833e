/*
 * A small HTTP server on the loopback address that drips a body to each client, one timer per
 * connection. The handlers and the timer hang on the socket, so they go when it is deleted after
 * disconnecting.
 */
#include "StreamingHttpServer.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace TestSupport {

StreamingHttpServer::StreamingHttpServer(const QByteArray& body, const QByteArray& contentType, bool endless)
    : m_body(body), m_type(contentType), m_endless(endless)
{
    // Port 0 lets the system pick a free port, which Url() then reads back.
    listen(QHostAddress::LocalHost, 0);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = nextPendingConnection()) serve(s);
    });
}

QString StreamingHttpServer::Url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
}

void StreamingHttpServer::serve(QTcpSocket* s)
{
    connect(s, &QTcpSocket::readyRead, s, [this, s] {
        if (s->property("served").toBool()) return;
        // Peeking leaves the bytes in place, so a request that arrives in parts is looked at again
        // as a whole.
        if (!s->peek(4096).contains("\r\n\r\n")) return;
        s->setProperty("served", true);
        ++m_requests;
        s->write("HTTP/1.0 200 OK\r\nContent-Type: " + m_type + "\r\nConnection: close\r\n\r\n");
        auto* t = new QTimer(s);
        auto offset = std::make_shared<qsizetype>(0);
        QPointer<QTcpSocket> sock(s);
        connect(t, &QTimer::timeout, s, [this, sock, t, offset] {
            if (!sock || m_body.isEmpty()) return;
            if (*offset >= m_body.size() && m_endless) *offset = 0;
            // A 10000-byte body goes out as 4096, 4096 and 1808 bytes; the next tick finds 0 left
            // and closes.
            const qsizetype n = qMin<qsizetype>(4096, m_body.size() - *offset);
            if (n <= 0) {
                t->stop();
                sock->disconnectFromHost();
                return;
            }
            // An endless stream is not sent faster than a client reads it.
            if (m_endless && sock->bytesToWrite() > 256 * 1024) return;
            sock->write(m_body.constData() + *offset, n);
            *offset += n;
        });
        t->start(5);
    });
    connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
}

} // namespace TestSupport
