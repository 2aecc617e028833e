/*
 * Accepts loopback connections, parses the head of each request as its bytes arrive, records it
 * and picks a canned reply by path. Reading and lookup happen in the readyRead handler set up by
 * onConnection; answer then writes the response and closes the connection. A NeverAnswer reply
 * parks the socket in m_held until AnswerHeld releases it. All of this is driven by socket
 * signals, so the server's thread must run its event loop before a client can get an answer.
 */
#include "FakeHttpServer.h"

#include "TestSupport.h"

#include <QFile>
#include <QTcpSocket>

namespace TestSupport {

QUrl FakeHttpServer::Request::Url() const
{
    // A target such as "/a?x=1" gives a relative URL: path and query, no scheme or host.
    return QUrl(QString::fromLatin1(Target));
}

FakeHttpServer::FakeHttpServer(QObject* parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onConnection);
    // Port 0 lets the system pick a free port, so test programs running side by side do not
    // collide; Port() reports the choice.
    if (!m_server.listen(QHostAddress::LocalHost, 0)) qFatal("FakeHttpServer: cannot listen");
}

// A second reply for the same path replaces the first, so a test can change a route midway.
void FakeHttpServer::Route(const QByteArray& path, const Reply& reply) { m_routes.insert(path, reply); }

void FakeHttpServer::Route(const QByteArray& path, int status, const QByteArray& body, const QByteArray& contentType)
{
    Reply r;
    r.Status = status;
    r.Body = body;
    r.ContentType = contentType;
    Route(path, r);
}

void FakeHttpServer::RouteFixture(const QByteArray& path, const QString& fixture, const QByteArray& contentType)
{
    QFile f(FixturePath(fixture));
    if (!f.open(QIODevice::ReadOnly)) qFatal("FakeHttpServer: no fixture %s", qPrintable(fixture));
    Route(path, 200, f.readAll(), contentType);
}

QUrl FakeHttpServer::Url(const QString& pathAndQuery) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(Port()).arg(pathAndQuery));
}

void FakeHttpServer::onConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Shared with the handler below, so a head that arrives in several pieces adds up across
        // its calls.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0) return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            buffer->remove(0, end + 4);
            Request request;
            // "GET /a?x=1 HTTP/1.1" gives Method "GET" and Target "/a?x=1"; value() yields an
            // empty string where a part is absent.
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.Method = first.value(0);
            request.Target = first.value(1);
            for (qsizetype i = 1; i < lines.size(); ++i) {
                // Trimming drops the '\r' that splitting at '\n' leaves behind.
                const QByteArray line = lines[i].trimmed();
                const qsizetype colon = line.indexOf(':');
                if (colon > 0) request.Headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
            }
            m_requests.append(request);
            QByteArray path = request.Target;
            if (const qsizetype q = path.indexOf('?'); q >= 0) path.truncate(q);
            Reply reply;
            if (auto it = m_routes.constFind(path); it != m_routes.constEnd()) reply = it.value();
            else { reply.Status = 404; reply.Body = "not found"; }
            if (reply.NeverAnswer) {
                // Held as a QPointer: a client that gives up has its socket deleted, and the entry
                // turns null.
                m_held.append(socket);
                return;
            }
            answer(socket, reply);
        });
    }
}

void FakeHttpServer::answer(QTcpSocket* socket, const Reply& reply)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.Status) + " X\r\n";
    out += "Content-Type: " + reply.ContentType + "\r\n";
    out += "Content-Length: " + QByteArray::number(reply.Body.size()) + "\r\n";
    for (const auto& [name, value] : reply.Headers) out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.Body;
    socket->write(out);
    // Closes only after the pending bytes are written.
    socket->disconnectFromHost();
}

int FakeHttpServer::AnswerHeld(const Reply& reply)
{
    int answered = 0;
    // m_held is emptied before the first answer, so a second call does not count the same sockets
    // again.
    for (const QPointer<QTcpSocket>& socket : std::exchange(m_held, {}))
        if (socket && socket->state() == QAbstractSocket::ConnectedState) {
            answer(socket, reply);
            ++answered;
        }
    return answered;
}

} // namespace TestSupport
