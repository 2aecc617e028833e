#pragma once
#include <QByteArray>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

namespace TestSupport {

// Serves one body on every GET the way a live radio server does: no Content-Length, no Range,
// sent in small pieces over time. Endless: the body is sent again and again until the client
// goes (a stream that never ends).
class StreamingHttpServer : public QTcpServer {
    Q_OBJECT
public:
    explicit StreamingHttpServer(const QByteArray& body, const QByteArray& contentType = "audio/wav", bool endless = false);
    QString Url(const QString& path = QStringLiteral("/stream")) const;
    int Requests() const { return m_requests; }

private:
    void serve(QTcpSocket* socket);
    QByteArray m_body;
    QByteArray m_type;
    bool m_endless;
    int m_requests = 0;
};

} // namespace TestSupport
