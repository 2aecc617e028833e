// The sub-view contract: 400 ms fades, close and refresh events, base answers.
#include "AlarmOps/Interfaces/Animations.h"
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "Platform/Errors.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QPropertyAnimation>
#include <QtTest>

using namespace AlarmOps::Interfaces;

// QtTest runs these private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table whose rows its namesake reads with QFETCH.
class TestAppSubViews : public QObject {
    Q_OBJECT
private slots:
    void fadeElementIsAnInOutCubicOpacityAnimation()
    {
        QQuickItem item;
        QPropertyAnimation* fade = Animations::FadeElement(&item, 400, 0.0, 1.0);
        QCOMPARE(fade->propertyName(), QByteArray("opacity"));
        QCOMPARE(fade->targetObject(), &item);
        QCOMPARE(fade->duration(), 400);
        QCOMPARE(fade->easingCurve().type(), QEasingCurve::InOutCubic);
        QCOMPARE(fade->startValue().toDouble(), 0.0);
        QCOMPARE(fade->endValue().toDouble(), 1.0);
        QCOMPARE(fade->state(), QAbstractAnimation::Stopped);   // the caller starts it
        QVERIFY_THROWS_EXCEPTION(Platform::ArgumentOutOfRangeError, Animations::FadeElement(&item, -1, 0, 1));
    }

    void loadAndUnloadCompleteAfterTheFade_data()
    {
        QTest::addColumn<bool>("load");
        QTest::newRow("LoadView") << true;
        QTest::newRow("UnLoadView") << false;
    }
    void loadAndUnloadCompleteAfterTheFade()
    {
        QFETCH(bool, load);
        SubViewBase view;
        QSignalSpy loaded(&view, &SubViewBase::LoadViewCompletedEvent);
        QSignalSpy unloaded(&view, &SubViewBase::UnLoadViewCompletedEvent);
        // Both spies are attached before the call, so an early signal cannot be missed. done
        // points at the one expected to fire, and the other is checked at the end to have stayed
        // silent.
        QSignalSpy& done = load ? loaded : unloaded;
        QElapsedTimer t;
        t.start();
        if (load)
            view.LoadView(SubViewType::Alarms);
        else
            view.UnLoadView();
        // No event loop has run yet, so a signal counted here would have been sent from inside
        // LoadView or UnLoadView.
        QCOMPARE(done.size(), 0);   // not at once
        // wait() runs the event loop, which the animation needs to advance, and returns at the
        // first signal or after 5 s.
        QVERIFY(done.wait(5000));
        // The bound is 50 ms below the 400 ms fade, leaving room for coarse timers.
        QVERIFY2(t.elapsed() >= 350, qPrintable(QString::number(t.elapsed())));
        QCOMPARE(done.size(), 1);
        QCOMPARE(done.first().first().value<QObject*>(), &view);
        QCOMPARE(view.opacity(), load ? 1.0 : 0.0);
        QCOMPARE((load ? unloaded : loaded).size(), 0);
    }

    void eventsCarryTheLoadedType_data()
    {
        QTest::addColumn<SubViewType>("type");
        QTest::addColumn<bool>("close");
        QTest::newRow("close settings") << SubViewType::Settings << true;
        QTest::newRow("refresh alarms") << SubViewType::Alarms << false;
    }
    void eventsCarryTheLoadedType()
    {
        QFETCH(SubViewType, type);
        QFETCH(bool, close);
        SubViewBase view;
        // The load fade is not awaited, so the type must already be stored when LoadView returns.
        view.LoadView(type);
        QSignalSpy closed(&view, &SubViewBase::CloseViewEvent);
        QSignalSpy refreshed(&view, &SubViewBase::RefreshDependentData);
        if (close)
            view.CloseView();
        else
            view.InvokeRefreshDataEvent();
        QSignalSpy& spy = close ? closed : refreshed;
        QCOMPARE(spy.size(), 1);
        // The sender is the first signal argument and the event args are the second.
        QCOMPARE(spy.first().at(0).value<QObject*>(), &view);
        QCOMPARE(spy.first().at(1).value<SubViewEventArgs>().GetSubViewType(), type);
        QCOMPARE((close ? refreshed : closed).size(), 0);
    }

    void baseAnswersFalse()
    {
        SubViewBase view;
        // The calls go through the interface, as callers holding only an ISubView would make them.
        ISubView& contract = view;
        QCOMPARE(contract.CloseSubPopup(), false);
        auto save = contract.Save();
        // The task must be finished as soon as Save returns; waitFor then only fetches the result.
        QVERIFY(save.isReady());
        QCOMPARE(QCoro::waitFor(save), false);
        QCOMPARE(contract.AsObject(), &view);
    }
};

QTEST_MAIN(TestAppSubViews)
#include "tst_AppSubViews.moc"
