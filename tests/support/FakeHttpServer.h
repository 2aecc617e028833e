#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace TestSupport {

// A loopback HTTP/1.1 server for the web clients' tests. Each route answers a fixed reply;
// an unknown path answers 404. Every request is recorded.
class FakeHttpServer : public QObject {
    Q_OBJECT
public:
    struct Reply {
        int Status = 200;
        QByteArray Body;
        QByteArray ContentType = "text/plain; charset=utf-8";
        QList<QPair<QByteArray, QByteArray>> Headers;   // extra headers (Location ...)
        bool NeverAnswer = false;                       // keeps the connection open, silent
    };
    struct Request {
        QByteArray Method;
        QByteArray Target;                              // path and query as sent
        QHash<QByteArray, QByteArray> Headers;          // names in lower case
        QUrl Url() const;                               // Target on this server
    };

    explicit FakeHttpServer(QObject* parent = nullptr);
    // Path (without query) -> reply.
    void Route(const QByteArray& path, const Reply& reply);
    void Route(const QByteArray& path, int status, const QByteArray& body,
               const QByteArray& contentType = "text/plain; charset=utf-8");
    // Serves a file under tests/fixtures.
    void RouteFixture(const QByteArray& path, const QString& fixture, const QByteArray& contentType);
    QUrl Url(const QString& pathAndQuery = QStringLiteral("/")) const;   // http://127.0.0.1:<port>/...
    quint16 Port() const { return m_server.serverPort(); }
    // Answers every request held by a NeverAnswer route so far with `reply`; how many there were.
    int AnswerHeld(const Reply& reply);
    const QList<Request>& Requests() const { return m_requests; }
    void ClearRequests() { m_requests.clear(); }

private:
    void onConnection();
    void answer(QTcpSocket* socket, const Reply& reply);
    QTcpServer m_server;
    QHash<QByteArray, Reply> m_routes;
    QList<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_held;
};

} // namespace TestSupport
