// The alarms list: rows, switches, deletion, the all-off switch, the status line and the editor pop-up.
#include "AlarmViewsTestUtil.h"
#include "Platform/LocalSettings.h"
#include "Velmora/Views/SubViews/ManageAlarms.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"

#include <QColor>
#include <QSignalSpy>

using namespace AlarmViewsTest;
using Velmora::Views::SubViews::ManageAlarms;
using Velmora::Views::SubViews::Modals::AddEditAlarm;

namespace {

// Drives the alarms list against stored records at a fixed time, 8:00 on 10 March 2026. Each test
// builds its World, forces an access status, stores alarms and only then opens the view, which
// reads its rows from the store. Actions go through the view's handlers or its QML items, and the
// results are checked in three places: the "RK" and "SZ" records, the view's rows and the
// RefreshDependentData count. That count shows that an action without effect stays silent.
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0, 0));

// Waits up to ten seconds for IsLoaded, because the rows are not ready as soon as the QML object
// exists. Both a failed load and a timeout give null.
ManageAlarms* openList(World& w)
{
    auto* view = w.load<ManageAlarms>("qrc:/Velmora/Views/SubViews/ManageAlarms.qml");
    if (view && !QTest::qWaitFor([&] { return view->IsLoaded(); }, 10000)) return nullptr;
    return view;
}

// Takes the full key with its prefix: "RK" plus the id for the regular alarm, "SZ" plus the id for
// its snoozed copy. A key that is not stored gives an empty composite.
Platform::CompositeValue record(const QString& key)
{
    const auto v = Platform::LocalSettings::Current().Lookup(key);
    return v ? v->GetComposite() : Platform::CompositeValue();
}

// Only the id of the argument is used; the alarm is read again from the store, so it must have
// been stored before. The regular record keeps its own time, and the copy gets the new one.
Alarm snooze(const Alarm& regular, const QDateTime& until)
{
    Alarm copy = *AlarmClockOps::GetAlarmById(regular.AlarmId);
    copy.TimeOfDay = until;
    AlarmClockOps::SnoozeAlarm(copy);
    return copy;
}

// The forced status belongs to the class, not to one view, so the destructor clears it. This also
// works when a failed QVERIFY leaves the test early; otherwise the status would carry over into
// the next test.
struct StatusDouble {
    explicit StatusDouble(ManageAlarms::AlarmAccessStatus s) { ManageAlarms::SetAccessStatusForTesting(s); }
    ~StatusDouble() { ManageAlarms::SetAccessStatusForTesting(std::nullopt); }
};

} // namespace

class TestManageAlarms : public QObject {
    Q_OBJECT
private slots:
    void listsRegularAndSnoozedRows()
    {
        World w(kNow);
        StatusDouble status(ManageAlarms::AlarmAccessStatus::AllowedWithoutWakeupCapability);
        {
            // The view on the empty store is deleted before alarms are added, so the second view
            // has to build its rows from the store.
            ManageAlarms* empty = openList(w);
            QVERIFY(empty);
            QVERIFY(empty->NoAlarmsVisible());
            QVERIFY(get(empty, "TbNoAlarms", "visible").toBool());
            delete empty;
        }
        const Alarm late = storeAlarm("Late", QDateTime(kNow.date(), QTime(9, 30)));
        const Alarm early = storeAlarm("Early", QDateTime(kNow.date(), QTime(6, 15)), false);
        // The snoozed copy rings at 8:10, so the rows by time are Early 6:15, Late snoozed 8:10
        // and Late 9:30, although Late was stored first.
        snooze(late, QDateTime(kNow.date(), QTime(8, 10)));
        ManageAlarms* view = openList(w);
        QCOMPARE(view->Alarms().size(), 3);
        QCOMPARE(view->Alarms()[0].Title, QStringLiteral("Early"));
        QCOMPARE(view->Alarms()[1].Title, QStringLiteral("Late"));
        QVERIFY(view->Alarms()[1].IsSnoozedAlarm);
        QVERIFY(!view->Alarms()[2].IsSnoozedAlarm);
        QVERIFY(!view->NoAlarmsVisible());
        QTRY_COMPARE(get(view, "AlarmsListView", "count").toInt(), 3);
        const QVariantMap off = view->AlarmRows()[0].toMap();
        QCOMPARE(off["opacity"].toDouble(), 0.4);
        // The row holds a resolved local file, whose leading folders depend on the machine, so
        // only the end of the path is compared.
        QVERIFY(off["stateImage"].toUrl().toLocalFile().endsWith("Assets/Images/AlarmDisabled.png"));
        QVERIFY(view->AlarmRows()[1].toMap()["typeIcon"].toUrl().toLocalFile().endsWith("snoozedalarm.png"));
        QVERIFY(!view->AlarmRows()[1].toMap()["scheduleVisible"].toBool());
        Q_UNUSED(early);
    }

    // A toggle writes only "IsOn" of the regular record, and only when the state really changes.
    void switchWritesIsOnOnlyOnRealChange()
    {
        World w(kNow);
        StatusDouble status(ManageAlarms::AlarmAccessStatus::AllowedWithoutWakeupCapability);
        const Alarm a = storeAlarm("A", QDateTime(kNow.date(), QTime(9, 0)));
        const Alarm b = storeAlarm("B", QDateTime(kNow.date(), QTime(10, 0)));
        ManageAlarms* view = openList(w);
        QSignalSpy refresh(view, &ManageAlarms::RefreshDependentData);
        // This snapshot lets the test show that a toggle without change leaves the record
        // untouched, and that a real one changes IsOn but neither the alarm time nor the number of
        // fields.
        const Platform::CompositeValue before = record("RK" + a.AlarmId);

        view->TsAlarmIsOn_OnToggled(0, true);   // already on
        QCOMPARE(refresh.count(), 0);
        QCOMPARE(record("RK" + a.AlarmId), before);

        view->TsAlarmIsOn_OnToggled(0, false);
        QCOMPARE(refresh.count(), 1);
        const Platform::CompositeValue after = record("RK" + a.AlarmId);
        QCOMPARE(after.At("IsOn").GetBoolean(), false);
        QCOMPARE(after.At("AlarmTime"), before.At("AlarmTime"));
        QCOMPARE(after.Size(), before.Size());
        QVERIFY(G::NextAlarm);
        // With A at 9:00 switched off, the next alarm must move on to B at 10:00, so the toggle
        // also has to recompute the shared G::NextAlarm.
        QCOMPARE(G::NextAlarm->AlarmId, b.AlarmId);
        QVERIFY(!view->Alarms()[0].IsOn);

        // There are two rows, so index 7 must be ignored without a write or a signal, and the
        // count stays at 1.
        view->TsAlarmIsOn_OnToggled(7, false);   // no such row
        QCOMPARE(refresh.count(), 1);
    }

    void switchOnSnoozedRowSwitchesRegularAlarm()
    {
        World w(kNow);
        StatusDouble status(ManageAlarms::AlarmAccessStatus::AllowedWithoutWakeupCapability);
        const Alarm a = storeAlarm("A", QDateTime(kNow.date(), QTime(7, 0)));
        // The copy at 8:05 sorts after the regular alarm at 7:00, which makes it row 1.
        snooze(a, QDateTime(kNow.date(), QTime(8, 5)));
        const Platform::CompositeValue copyBefore = record("SZ" + a.AlarmId);
        ManageAlarms* view = openList(w);
        QCOMPARE(view->Alarms().size(), 2);
        QVERIFY(view->Alarms()[1].IsSnoozedAlarm);
        view->TsAlarmIsOn_OnToggled(1, false);
        QCOMPARE(record("RK" + a.AlarmId).At("IsOn").GetBoolean(), false);
        // The toggle on the snoozed row goes to the regular record; the copy itself must stay
        // exactly as it was.
        QCOMPARE(record("SZ" + a.AlarmId), copyBefore);
    }

    void deleteRemovesRecords_data()
    {
        QTest::addColumn<bool>("snoozedRow");
        QTest::newRow("regular row: RK and SZ go") << false;
        QTest::newRow("snoozed row: only SZ goes") << true;
    }
    void deleteRemovesRecords()
    {
        QFETCH(bool, snoozedRow);
        World w(kNow);
        StatusDouble status(ManageAlarms::AlarmAccessStatus::AllowedWithoutWakeupCapability);
        const Alarm a = storeAlarm("A", QDateTime(kNow.date(), QTime(7, 0)));
        snooze(a, QDateTime(kNow.date(), QTime(8, 5)));
        ManageAlarms* view = openList(w);
        QSignalSpy refresh(view, &ManageAlarms::RefreshDependentData);
        const int row = snoozedRow ? 1 : 0;
        QCOMPARE(view->Alarms()[row].IsSnoozedAlarm, snoozedRow);
        // The row items are created by the list view, so the test waits for both before it looks
        // one up by name.
        QTRY_COMPARE(get(view, "AlarmsListView", "count").toInt(), 2);
        // Through the row's own delete button.
        QQuickItem* rowItem = findItem(view, QStringLiteral("AlarmRow%1").arg(row));
        QVERIFY(rowItem);
        // The button's name carries no row number, so the search starts at the row item and not at
        // the view.
        QObject* button = findItem(rowItem, "BtnDeleteAlarm");
        QVERIFY(button);
        QMetaObject::invokeMethod(button, "clicked");
        // The flag doubles as the expected value: the regular record survives exactly when the
        // snoozed row was deleted. The copy is gone in both cases, which leaves one row or none.
        QCOMPARE(AlarmClockOps::AlarmExists("RK" + a.AlarmId), snoozedRow);
        QVERIFY(!AlarmClockOps::AlarmExists("SZ" + a.AlarmId));
        QCOMPARE(view->Alarms().size(), snoozedRow ? 1 : 0);
        QCOMPARE(refresh.count(), 1);
        QVERIFY(w.messages.isEmpty());   // no question asked
    }

    void allAlarmsDisabledSwitch()
    {
        World w(kNow);
        StatusDouble status(ManageAlarms::AlarmAccessStatus::AllowedWithoutWakeupCapability);
        ManageAlarms* view = openList(w);
        QSignalSpy refresh(view, &ManageAlarms::RefreshDependentData);
        QVERIFY(!get(view, "TsAllAlarmsDisabled", "checked").toBool());
        // The handler compares with the stored preference, so a repeated value sends no refresh.
        // Only the change from false to true counts, once.
        view->TsAllAlarmsDisabled_OnToggled(false);   // already stored
        QCOMPARE(refresh.count(), 0);
        view->TsAllAlarmsDisabled_OnToggled(true);
        QCOMPARE(refresh.count(), 1);
        QVERIFY(AlarmOps::PreferenceOps::GetPreferences().AllAlarmsDisabled);
        view->TsAllAlarmsDisabled_OnToggled(true);
        QCOMPARE(refresh.count(), 1);
        // A new view has no memory of the old one, so a checked switch here proves that the value
        // was read from the preferences.
        delete view;
        ManageAlarms* again = openList(w);
        QVERIFY(get(again, "TsAllAlarmsDisabled", "checked").toBool());
    }

    void statusLine_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("warning");
        QTest::newRow("1 with wake-up") << 1 << "LblDefaultAlarmWithWakeUp" << false;
        QTest::newRow("2 without wake-up") << 2 << "LblDefaultAlarmWithoutWakeUp" << false;
        // Unspecified and denied share one message and are the two cases shown as a warning.
        QTest::newRow("0 unspecified") << 0 << "LblDefaultAlarmNotAllowed" << true;
        QTest::newRow("3 denied") << 3 << "LblDefaultAlarmNotAllowed" << true;
    }
    void statusLine()
    {
        QFETCH(int, status);
        QFETCH(QString, key);
        QFETCH(bool, warning);
        World w(kNow);
        StatusDouble s(static_cast<ManageAlarms::AlarmAccessStatus>(status));
        ManageAlarms* view = openList(w);
        QCOMPARE(get(view, "DefaultAlarmStatusMsg", "text").toString(), G::ResLoader().GetString(key));
        QVERIFY(get(view, "TbDefaultAlarmStatusTextBlock", "visible").toBool());
        QVERIFY(get(view, "DefaultAlarmStatusTopSeparator", "visible").toBool());
        QVERIFY(get(view, "DefaultAlarmStatusBottomSeparator", "visible").toBool());
        // Comparing two bools checks both directions: a warning must have weight 600 and be red,
        // and an ordinary status must be neither.
        QCOMPARE(get(view, "TbDefaultAlarmStatusTextBlock", "fontWeight").toInt() == 600, warning);
        QCOMPARE(get(view, "TbDefaultAlarmStatusTextBlock", "foreground").value<QColor>() == QColor(Qt::red), warning);
    }

    void editorPopup()
    {
        World w(kNow);
        StatusDouble status(ManageAlarms::AlarmAccessStatus::AllowedWithoutWakeupCapability);
        ManageAlarms* view = openList(w);
        // The return value tells the caller whether there was anything to close, so with no pop-up
        // open it must be false.
        QVERIFY(!view->CloseSubPopup());
        QMetaObject::invokeMethod(find(view, "Header"), "ActionButtonClicked");
        AddEditAlarm* editor = view->OpenEditor();
        QVERIFY(editor);
        QVERIFY(get(view, "AddEditAlarmPopupGrid", "visible").toBool());
        QVERIFY(view->CloseSubPopup());
        QVERIFY(!view->OpenEditor());

        // The spy starts after the first editor was closed unsaved, so the count of 1 below
        // belongs to the save alone.
        QSignalSpy refresh(view, &ManageAlarms::RefreshDependentData);
        view->NewAlarm_OnActionButtonClicked();
        editor = view->OpenEditor();
        // The editor finishes its setup after it has opened; saving or reading WorkingAlarm before
        // that would work on an unfinished alarm.
        QTRY_VERIFY(editor->IsSetupDone());
        QVERIFY(QCoro::waitFor(editor->SaveAsync()));
        QVERIFY(!view->OpenEditor());
        QVERIFY(!get(view, "AddEditAlarmPopupGrid", "visible").toBool());
        QCOMPARE(view->Alarms().size(), 1);
        QCOMPARE(refresh.count(), 1);

        // Edit from the row: the editor opens on that alarm.
        view->BtnEditAlarm_OnClick(0);
        editor = view->OpenEditor();
        QTRY_VERIFY(editor->IsSetupDone());
        QCOMPARE(editor->WorkingAlarm().AlarmId, view->Alarms()[0].AlarmId);
        // Cancelling from inside the editor must also clear the view's pointer and hide the grid,
        // just as a save does.
        click(editor, "BtnCancel");
        QVERIFY(!view->OpenEditor());
        QVERIFY(!get(view, "AddEditAlarmPopupGrid", "visible").toBool());
    }
};

QTEST_MAIN(TestManageAlarms)
#include "tst_ManageAlarms.moc"
