// The bindable task wrapper: state while running, the notifications of each ending, and none
// for a task that had already finished.
#include "Helpers/AsyncExtensions/NotifyTaskCompletion.h"

#include <QCoroSignal>
#include <QCoroTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <cstring>
#include <new>
#include <stdexcept>

using namespace Helpers::AsyncExtensions;

namespace {
// A task that waits for the gate's signal, then answers or fails as told.
class Gate : public QObject {
    Q_OBJECT
signals:
    void open();
};

// A QCoro task starts running as soon as it is called, so the body is already waiting on the
// signal when this returns, and an emit straight afterwards is not missed. The gate is held by
// pointer and has to outlive the wait. With how at 0 the task answers 42, at 1 it faults, at 2 it
// ends as cancelled.
QCoro::Task<int> gated(Gate* gate, int how)
{
    co_await qCoro(gate, &Gate::open);
    if (how == 1) throw std::runtime_error("reading failed");
    if (how == 2) throw TaskCanceled();
    co_return 42;
}

// Nothing here suspends, so the task is complete before the caller receives it.
QCoro::Task<int> finishedAlready() { co_return 9; }

// Keeps the order of emission, so comparing the list checks the sequence as well as the set of
// names.
QStringList names(const QSignalSpy& spy)
{
    QStringList out;
    for (const auto& args : spy) out << args.at(0).toString();
    return out;
}
} // namespace

class tst_TaskCompletion : public QObject {
    Q_OBJECT
private slots:
    void endings_data()
    {
        QTest::addColumn<int>("how");
        QTest::addColumn<QStringList>("raised");
        QTest::addColumn<int>("status");
        QTest::newRow("value") << 0
            << QStringList{"Status", "IsCompleted", "IsNotCompleted", "IsSuccessfullyCompleted", "Result"}
            << int(TaskStatus::RanToCompletion);
        QTest::newRow("faulted") << 1
            << QStringList{"Status", "IsCompleted", "IsNotCompleted", "IsFaulted", "Exception", "InnerException", "ErrorMessage"}
            << int(TaskStatus::Faulted);
        QTest::newRow("cancelled") << 2
            << QStringList{"Status", "IsCompleted", "IsNotCompleted", "IsCanceled"} << int(TaskStatus::Canceled);
    }
    void endings()
    {
        QFETCH(int, how);
        QFETCH(QStringList, raised);
        QFETCH(int, status);
        Gate gate;
        NotifyTaskCompletion<int> wrapper(gated(&gate, how));
        // Attached after construction, which loses nothing because the task is still held at the
        // gate.
        QSignalSpy spy(&wrapper, &NotifyTaskCompletionBase::PropertyChanged);
        QSignalSpy resultSignal(&wrapper, &NotifyTaskCompletionBase::ResultChanged);

        QVERIFY(wrapper.IsNotCompleted());
        QVERIFY(!wrapper.IsCompleted());
        // Until a value arrives, Result() gives the default of its type, 0 for int.
        QCOMPARE(wrapper.Result(), 0);
        QVERIFY(wrapper.ErrorMessage().isNull());

        emit gate.open();
        // Runs the event loop until the whole list matches; an extra, missing or misplaced name
        // makes it time out.
        QTRY_COMPARE(names(spy), raised);
        QCOMPARE(wrapper.StatusValue(), status);
        QVERIFY(wrapper.IsCompleted());
        QCOMPARE(wrapper.Result(), how == 0 ? 42 : 0);
        QCOMPARE(wrapper.IsFaulted(), how == 1);
        QCOMPARE(wrapper.IsCanceled(), how == 2);
        QCOMPARE(wrapper.ErrorMessage(), how == 1 ? QStringLiteral("reading failed") : QString());
        QCOMPARE(bool(wrapper.Exception()), how == 1);
        QCOMPARE(resultSignal.size(), how == 0 ? 1 : 0);
        // Reads through the meta-object, the route a binding takes, not the C++ getter.
        QCOMPARE(wrapper.property("Result").toInt(), how == 0 ? 42 : 0);
    }

    void alreadyFinishedRaisesNothing()
    {
        auto wrapper = std::make_unique<NotifyTaskCompletion<int>>(finishedAlready());
        QSignalSpy spy(wrapper.get(), &NotifyTaskCompletionBase::PropertyChanged);
        QVERIFY(wrapper->IsSuccessfullyCompleted());
        QCOMPARE(wrapper->Result(), 9);
        // Gives any queued notification the chance to arrive before the spy is counted.
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 0);
    }

    // The wrapper is destroyed while its task runs: the task still ends, and nothing is written
    // to the wrapper's memory afterwards (it is filled with a pattern once the wrapper is gone).
    void wrapperGoneBeforeTheTaskEnds_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("value") << 0;
        QTest::newRow("faulted") << 1;
        QTest::newRow("cancelled") << 2;
    }
    void wrapperGoneBeforeTheTaskEnds()
    {
        QFETCH(int, how);
        Gate gate;
        bool ended = false;
        auto task = [](Gate* g, int h, bool* done) -> QCoro::Task<int> {
            // Lives in the coroutine frame; its destructor runs on a return and on an exception
            // alike, so all three rows set the flag.
            struct Mark {
                bool* done;
                ~Mark() { *done = true; }
            } mark{done};
            co_return co_await gated(g, h);
        };
        using Wrapper = NotifyTaskCompletion<int>;
        // Storage owned by the test stays readable after the wrapper's destructor has run, which
        // heap memory given back by delete would not. A plain byte array has alignment 1, hence
        // alignas.
        alignas(Wrapper) unsigned char storage[sizeof(Wrapper)];
        auto* wrapper = new (storage) Wrapper(task(&gate, how, &ended));
        QVERIFY(wrapper->IsNotCompleted());
        wrapper->~Wrapper();
        std::memset(storage, 0xA5, sizeof storage);
        emit gate.open();
        QCoreApplication::processEvents();
        QVERIFY(ended);
        // The bytes are unsigned, so 0xA5 compares as 165 and not as a negative number.
        for (unsigned char byte : storage) QCOMPARE(int(byte), 0xA5);
    }
};

QTEST_GUILESS_MAIN(tst_TaskCompletion)
#include "tst_TaskCompletion.moc"
