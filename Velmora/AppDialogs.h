#pragma once
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QStringList>
#include <functional>

// One message dialog waiting to be shown or being shown: a heading, a body and its commands.
class DialogRequest : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString title READ Title CONSTANT)
    Q_PROPERTY(QString content READ Content CONSTANT)
    Q_PROPERTY(QStringList commands READ Commands CONSTANT)
    Q_PROPERTY(int defaultIndex READ DefaultIndex CONSTANT)
public:
    DialogRequest(const QString& title, const QString& content, const QStringList& commands, int defaultIndex,
                  QObject* parent = nullptr)
        : QObject(parent), m_title(title), m_content(content), m_commands(commands), m_defaultIndex(defaultIndex) {}

    QString Title() const { return m_title; }
    QString Content() const { return m_content; }
    QStringList Commands() const { return m_commands; }
    int DefaultIndex() const { return m_defaultIndex; }
    bool IsDone() const { return m_done; }
    // The chosen command's index; -1 when closed without a command.
    int Result() const { return m_result; }

    void Finish(int index);

signals:
    void Finished(int index);

private:
    QString m_title, m_content;
    QStringList m_commands;
    int m_defaultIndex = 0;
    int m_result = -1;
    bool m_done = false;
};

// The queue behind App's message dialogs: one dialog is shown at a time (by the QML dialog host),
// the others wait in order.
class DialogQueue : public QObject {
    Q_OBJECT
public:
    static DialogQueue& Instance();

    // Queues the request (not owned; it must outlive its answer) and shows it when its turn comes.
    void Enqueue(DialogRequest* request);
    DialogRequest* Current() const { return m_current; }
    int PendingCount() const { return int(m_waiting.size()) + (m_current ? 1 : 0); }
    // Answers the shown dialog with a command index (-1: closed without a command).
    void Answer(int index);

    // Tests: when set, every dialog is answered with what this returns, instead of being shown.
    using AutoAnswer = std::function<int(const DialogRequest&)>;
    static void SetAutoAnswerForTesting(AutoAnswer answer);

signals:
    void CurrentChanged();

private:
    void showNext();
    QPointer<DialogRequest> m_current;
    QQueue<QPointer<DialogRequest>> m_waiting;
};
