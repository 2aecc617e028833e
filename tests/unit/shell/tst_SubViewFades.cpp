// Back requests and Ctrl+S while the main page switches views: during the old view's fade-out,
// during the new view's fade-in (the old one is gone by then) and during both. The page must
// never reach a view that has left its container.
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "SubViewHost.h"
#include "Velmora/Views/MainPage.h"

#include <QTimer>
#include <QtTest>

using namespace AlarmOps::Interfaces;

namespace {
// Calls that reached a hosted view, and those that reached one outside the container.
int g_saves = 0;
int g_popupCloses = 0;
int g_callsOutsideContainer = 0;
} // namespace

class FadeView : public SubViewBase {
    Q_OBJECT
public:
    bool CloseSubPopup() override
    {
        noteCall();
        ++g_popupCloses;
        return false;
    }
    QCoro::Task<bool> Save() override
    {
        noteCall();
        ++g_saves;
        co_return true;
    }

private:
    void noteCall() const
    {
        if (!parentItem() || parentItem()->objectName() != QLatin1String("SubViewContainer")) ++g_callsOutsideContainer;
    }
};
class FadeSettingsView : public FadeView { Q_OBJECT };
class FadeCalendarView : public FadeView { Q_OBJECT };
class FadeAlarmsView : public FadeView { Q_OBJECT };

class TestSubViewFades : public QObject {
    Q_OBJECT
    TestSupport::SubViewHost host;
    MainPage* page = nullptr;

    QUrl writeView(const QString& type) { return host.WriteView(QStringLiteral("FadeViews"), type); }
    QList<QQuickItem*> children() const { return host.Children(); }
    // Compares addresses only: the current view may be gone, so it is never dereferenced here.
    bool currentIsChildOrNone() const
    {
        ISubView* current = page->CurrentSubView();
        if (!current) return true;
        for (QQuickItem* child : children())
            if (dynamic_cast<ISubView*>(child) == current) return true;
        return false;
    }
    bool settled(MainPage::SubViewType type) { return host.Settled(type); }
    // The view after `old` is fading in (`old` has left the container and is deleted).
    bool fadingIn(QQuickItem* old)
    {
        return QTest::qWaitFor(
            [&] {
                const auto c = children();
                return c.size() == 1 && c.first() != old && c.first()->opacity() > 0.0 && c.first()->opacity() < 0.9;
            },
            10000);
    }
    bool fadingOut(QQuickItem* old)
    {
        return QTest::qWaitFor([&] { return children().contains(old) && old->opacity() < 0.9; }, 10000);
    }

    enum Trigger { AltLeft, BackKey, MouseBack, CtrlS };
    void press(Trigger t)
    {
        switch (t) {
        case AltLeft: QTest::keyClick(host.Window(), Qt::Key_Left, Qt::AltModifier); break;
        case BackKey: QTest::keyClick(host.Window(), Qt::Key_Back); break;
        case MouseBack: QTest::mouseClick(host.Window(), Qt::BackButton, Qt::NoModifier, QPoint(400, 300)); break;
        case CtrlS: QTest::keyClick(host.Window(), Qt::Key_S, Qt::ControlModifier); break;
        }
    }

private slots:
    void initTestCase()
    {
        qmlRegisterType<FadeSettingsView>("FadeViews", 1, 0, "FadeSettingsView");
        qmlRegisterType<FadeCalendarView>("FadeViews", 1, 0, "FadeCalendarView");
        qmlRegisterType<FadeAlarmsView>("FadeViews", 1, 0, "FadeAlarmsView");
        MainPage::RegisterSubView(QStringLiteral("FadeSettingsView"), MainPage::SubViewType::Settings, writeView("FadeSettingsView"));
        MainPage::RegisterSubView(QStringLiteral("FadeCalendarView"), MainPage::SubViewType::Calendar, writeView("FadeCalendarView"));
        MainPage::RegisterSubView(QStringLiteral("FadeAlarmsView"), MainPage::SubViewType::Alarms, writeView("FadeAlarmsView"));
        TestSupport::HideRealAlarmAndSettingsViews();
    }

    void init()
    {
        const QString error = host.Start();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        page = host.Page();
        host.Window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(host.Window()));
        page->findChild<QQuickItem*>(QStringLiteral("RootGrid"))->forceActiveFocus();
        page->LoadMainClock(false);
        QVERIFY(settled(MainPage::SubViewType::ClockView));
        g_saves = g_popupCloses = g_callsOutsideContainer = 0;
    }
    void cleanup()
    {
        host.Stop();
    }

    void pressesDuringFades_data()
    {
        QTest::addColumn<int>("trigger");
        QTest::addColumn<bool>("inFadeOut");
        QTest::addColumn<bool>("inFadeIn");
        const QList<std::pair<const char*, Trigger>> triggers = {
            {"Alt+Left", AltLeft}, {"Back key", BackKey}, {"mouse back", MouseBack}, {"Ctrl+S", CtrlS}};
        for (const auto& [name, t] : triggers) {
            QTest::addRow("%s in fade-out", name) << int(t) << true << false;
            QTest::addRow("%s in fade-in", name) << int(t) << false << true;
            QTest::addRow("%s in both", name) << int(t) << true << true;
        }
    }
    void pressesDuringFades()
    {
        QFETCH(int, trigger);
        QFETCH(bool, inFadeOut);
        QFETCH(bool, inFadeIn);
        const bool save = trigger == CtrlS;
        // Back is tried from the alarms view (its pop-up is asked first) towards the calendar;
        // Ctrl+S from the settings view towards the alarms.
        page->LoadView(save ? MainPage::SubViewType::Settings : MainPage::SubViewType::Alarms);
        QVERIFY(settled(save ? MainPage::SubViewType::Settings : MainPage::SubViewType::Alarms));
        QPointer<QQuickItem> old = children().first();
        QQuickItem* const oldAddress = old;
        g_saves = g_popupCloses = g_callsOutsideContainer = 0;

        int violations = 0;
        QTimer watch;
        watch.setInterval(1);
        connect(&watch, &QTimer::timeout, this, [&] { violations += currentIsChildOrNone() ? 0 : 1; });
        watch.start();

        page->LoadView(save ? MainPage::SubViewType::Alarms : MainPage::SubViewType::Calendar);
        if (inFadeOut) {
            QVERIFY(fadingOut(old));
            press(Trigger(trigger));
            QVERIFY(currentIsChildOrNone());
        }
        if (inFadeIn) {
            QVERIFY(fadingIn(oldAddress));
            // Back in the fade-out asked for the clock face instead of the calendar.
            const bool clockNext = !save && inFadeOut;
            QCOMPARE(MainPage::GetViewType(children().first()),
                     clockNext ? MainPage::SubViewType::ClockView
                               : (save ? MainPage::SubViewType::Alarms : MainPage::SubViewType::Calendar));
            QVERIFY(old.isNull()); // deleted, not only removed
            press(Trigger(trigger));
            QVERIFY(currentIsChildOrNone());
        }

        // Back always ends on the clock face; Ctrl+S never changes the view.
        QVERIFY(settled(save ? MainPage::SubViewType::Alarms : MainPage::SubViewType::ClockView));
        watch.stop();
        QCOMPARE(violations, 0);
        QCOMPARE(g_callsOutsideContainer, 0);
        // The settings view saves only while it is still shown (its fade-out).
        QCOMPARE(g_saves, save && inFadeOut ? 1 : 0);
        // The alarms view is asked for its pop-up only while it is still shown.
        QCOMPARE(g_popupCloses, !save && inFadeOut ? 1 : 0);
    }

    // Once a switch has settled the current view is the shown one again: back and Ctrl+S reach it.
    void settledViewIsReachedAgain()
    {
        page->LoadView(MainPage::SubViewType::Settings);
        QVERIFY(settled(MainPage::SubViewType::Settings));
        press(CtrlS);
        QCOMPARE(g_saves, 1);
        page->LoadView(MainPage::SubViewType::Alarms);
        QVERIFY(settled(MainPage::SubViewType::Alarms));
        press(AltLeft);
        QCOMPARE(g_popupCloses, 1);
        QVERIFY(settled(MainPage::SubViewType::ClockView));
        QCOMPARE(g_callsOutsideContainer, 0);
    }
};

QTEST_MAIN(TestSubViewFades)
#include "tst_SubViewFades.moc"
