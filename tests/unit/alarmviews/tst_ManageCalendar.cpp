// The calendar view and its day dialog: marks, blackout, the dialog's list and the editor it opens.
#include "AlarmViewsTestUtil.h"
#include "Velmora/Views/SubViews/ManageCalendar.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"
#include "Velmora/Views/SubViews/Modals/CalendarEventsContentDialog.h"

#include <QColor>
#include <QSignalSpy>

using namespace AlarmViewsTest;
using Velmora::Views::SubViews::ManageCalendar;
using Velmora::Views::SubViews::Modals::AddEditAlarm;
using Velmora::Views::SubViews::Modals::CalendarEventsContentDialog;

namespace {

// Follows one-time alarms from the store into the calendar's day cells and on through the day
// dialog to the editor. The view opens the dialog for a chosen day, and the dialog can switch,
// delete or edit alarms, or hand over to an editor owned by the view. Changes made in either must
// come back as RefreshDependentData and CalendarRebuilt, after which the cells show new bars. Cell
// colours are mostly polled, since the QML items follow the data with a delay.
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0, 0));
// Green marks an alarm that is on and gray one that is off. name() gives text such as "#006400",
// the form in which the cells' colours are compared.
const QString kGreen = QColor(0x00, 0x64, 0x00).name();   // DarkGreen
const QString kGray = QColor(0xA9, 0xA9, 0xA9).name();    // DarkGray

ManageCalendar* openCalendar(World& w) { return w.load<ManageCalendar>("qrc:/Velmora/Views/SubViews/ManageCalendar.qml"); }

// The marker text keeps a missing cell apart from a day without bars, which gives an empty list.
QStringList cellColors(ManageCalendar* view, const QDate& d)
{
    QObject* cell = findItem(view, QStringLiteral("CalendarDay-") + d.toString("yyyy-MM-dd"));
    return cell ? cell->property("densityColors").toStringList() : QStringList{"<no cell>"};
}

// The recurrence has to be passed explicitly, because storeAlarm without it creates a repeating
// alarm, as the tests below use for contrast.
Alarm oneTime(const QString& title, const QDateTime& t, bool on = true)
{
    return storeAlarm(title, t, on, AlarmRecurrenceType::OneTime);
}

} // namespace

class TestManageCalendar : public QObject {
    Q_OBJECT
private slots:
    void marksFutureOneTimeAlarms()
    {
        World w(kNow);
        const QDate d12(2026, 3, 12);
        oneTime("On", QDateTime(d12, QTime(9, 0)), true);
        oneTime("Off", QDateTime(d12, QTime(10, 0)), false);
        // At 8:00 this alarm is still to come, yet its day must stay without a bar, because marks
        // are decided by the day's midnight and not by the alarm's time.
        oneTime("Later today", QDateTime(kNow.date(), QTime(18, 0)));
        oneTime("Tomorrow", QDateTime(kNow.date().addDays(1), QTime(6, 0)));
        oneTime("Past", QDateTime(QDate(2026, 3, 9), QTime(9, 0)));
        storeAlarm("Repeating", QDateTime(QDate(2026, 3, 14), QTime(7, 0)));
        ManageCalendar* view = openCalendar(w);
        QVERIFY(view);
        QVERIFY(view->CalendarViewItem());

        // Day 12: one bar per alarm, in store order.
        QStringList expected;
        // The expected colours are read from the store because the test does not fix the order of
        // two alarms on one day. The size check below keeps an empty result from matching an empty
        // cell.
        for (const Alarm& a : AlarmClockOps::GetAllFutureOneTimeAlarms())
            if (a.TimeOfDay.date() == d12) expected << (a.IsOn ? kGreen : kGray);
        QCOMPARE(expected.size(), 2);
        QTRY_COMPARE(cellColors(view, d12), expected);
        QCOMPARE(cellColors(view, kNow.date().addDays(1)), QStringList{kGreen});
        QCOMPARE(cellColors(view, kNow.date()), QStringList{});          // today's midnight is past
        QCOMPARE(cellColors(view, QDate(2026, 3, 9)), QStringList{});    // past alarm
        QCOMPARE(cellColors(view, QDate(2026, 3, 14)), QStringList{});   // repeating alarm

        QVERIFY(view->CalendarView_DayItemChanging(QDate(2026, 3, 9)).IsBlackout);
        // Blackout begins with yesterday: today has no bars but can still be chosen.
        QVERIFY(!view->CalendarView_DayItemChanging(kNow.date()).IsBlackout);
        QVERIFY(findItem(view, "CalendarDay-2026-03-09")->property("isBlackout").toBool());
        // The range is counted from the World's date, here from 8 February 2026 to 10 March 2031.
        QCOMPARE(view->CalendarViewItem()->property("minDate").toDate(), kNow.date().addDays(-30));
        QCOMPARE(view->CalendarViewItem()->property("maxDate").toDate(), kNow.date().addYears(5));
    }

    void blackedOutDayOpensNothing()
    {
        World w(kNow);
        ManageCalendar* view = openCalendar(w);
        // The handler is called directly with yesterday's date, so the refusal has to come from
        // the view itself and not from a disabled cell.
        view->CalendarView_OnSelectedDatesChanged(2026, 3, 9);
        QVERIFY(!view->OpenDayDialog());
        QVERIFY(!view->CloseSubPopup());
    }

    // Tapping a day lists its one-time alarms (also off and past ones); "new" opens the editor
    // as a one-time alarm on that day at the current hour and minute.
    void tappedDayOpensDialogThenEditor()
    {
        World w(kNow);
        const QDate d20(2026, 3, 20);
        ManageCalendar* view = openCalendar(w);
        QObject* cell = findItem(view, "CalendarDay-2026-03-20");
        QVERIFY(cell);
        // Emitting the calendar's own signal also tests its connection to the view. The month is
        // sent as 3 for March, not counted from zero as in JavaScript.
        QMetaObject::invokeMethod(view->CalendarViewItem(), "selectedDatesChanged", Q_ARG(int, 2026), Q_ARG(int, 3),
                                  Q_ARG(int, 20));
        CalendarEventsContentDialog* dialog = view->OpenDayDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->SelectedDate(), QDateTime(d20, QTime(0, 0)));
        QVERIFY(get(dialog, "TbNoEventsMsg", "visible").toBool());
        QCOMPARE(get(dialog, "TbDate", "text").toString(), QLocale().toString(d20, QLocale::LongFormat));
        // The dialog gives way to the editor, so from here on only the editor may be open.
        click(dialog, "PrimaryButton");
        AddEditAlarm* editor = view->OpenEditor();
        QVERIFY(editor);
        QVERIFY(!view->OpenDayDialog());
        QTRY_VERIFY(editor->IsSetupDone());
        QVERIFY(get(editor, "RbOneTime", "checked").toBool());
        // The date comes from the tapped day and the time from the clock, so 20 March and 8:00
        // combine into one start time.
        QCOMPARE(editor->WorkingAlarm().TimeOfDay, QDateTime(d20, QTime(8, 0)));
        QSignalSpy refresh(view, &ManageCalendar::RefreshDependentData);
        QSignalSpy rebuilt(view, &ManageCalendar::CalendarRebuilt);
        QVERIFY(QCoro::waitFor(editor->SaveAsync()));
        QVERIFY(!view->OpenEditor());
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(rebuilt.count(), 1);
        QTRY_COMPARE(cellColors(view, d20), QStringList{kGreen});

        // Its day dialog now lists it, with a past and a switched-off alarm of the same day.
        w.clock->SetNow(QDateTime(d20, QTime(12, 0)));
        oneTime("Earlier", QDateTime(d20, QTime(7, 0)), false);
        view->CalendarView_OnSelectedDatesChanged(2026, 3, 20);
        dialog = view->OpenDayDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->Alarms().size(), 2);
        QVERIFY(!get(dialog, "TbNoEventsMsg", "visible").toBool());
        click(dialog, "SecondaryButton");   // closing opens nothing
        QVERIFY(!view->OpenDayDialog());
        QVERIFY(!view->OpenEditor());
    }

    void dayDialogSwitchDeleteAndEdit()
    {
        World w(kNow);
        const QDate d12(2026, 3, 12);
        const Alarm a = oneTime("A", QDateTime(d12, QTime(9, 0)));
        const Alarm b = oneTime("B", QDateTime(d12, QTime(11, 0)));
        // A gets a snoozed copy so that the deletion below can be shown to remove both records.
        // The copy adds no row, so the dialog still lists two alarms.
        Alarm copy = *AlarmClockOps::GetAlarmById(a.AlarmId);
        copy.TimeOfDay = QDateTime(d12, QTime(9, 5));
        AlarmClockOps::SnoozeAlarm(copy);
        ManageCalendar* view = openCalendar(w);
        QSignalSpy refresh(view, &ManageCalendar::RefreshDependentData);
        QSignalSpy rebuilt(view, &ManageCalendar::CalendarRebuilt);
        view->CalendarView_OnSelectedDatesChanged(2026, 3, 12);
        CalendarEventsContentDialog* dialog = view->OpenDayDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->Alarms().size(), 2);
        // The order of the rows is not assumed, so A's row is looked up by id, and again before
        // the deletion because the switch may have renewed the list.
        const int rowA = dialog->Alarms()[0].AlarmId == a.AlarmId ? 0 : 1;

        dialog->TsAlarmIsOn_OnToggled(rowA, true);   // no change: nothing
        QCOMPARE(refresh.count(), 0);
        dialog->TsAlarmIsOn_OnToggled(rowA, false);
        QVERIFY(!AlarmClockOps::GetAlarmById(a.AlarmId)->IsOn);
        // Each real change must rebuild the calendar exactly once, while for the refresh signal at
        // least one is enough.
        QCOMPARE(rebuilt.count(), 1);
        QVERIFY(refresh.count() >= 1);
        QTRY_VERIFY(cellColors(view, d12).contains(kGray));

        dialog->BtnDeleteAlarm_OnClick(dialog->Alarms()[0].AlarmId == a.AlarmId ? 0 : 1);
        QVERIFY(!AlarmClockOps::AlarmExists("RK" + a.AlarmId));
        QVERIFY(!AlarmClockOps::AlarmExists("SZ" + a.AlarmId));
        QCOMPARE(dialog->Alarms().size(), 1);
        QCOMPARE(rebuilt.count(), 2);
        // A's gray bar goes with its record, which leaves B's green one.
        QTRY_COMPARE(cellColors(view, d12), QStringList{kGreen});

        // B is the only alarm left, so it is row 0, and the editor must open on its id.
        dialog->BtnEditAlarm_OnClick(0);
        AddEditAlarm* editor = view->OpenEditor();
        QVERIFY(editor);
        QTRY_VERIFY(editor->IsSetupDone());
        QCOMPARE(editor->WorkingAlarm().AlarmId, b.AlarmId);
        // Back closes the editor; a second back has nothing to close.
        QVERIFY(view->CloseSubPopup());
        QVERIFY(!view->CloseSubPopup());
    }
};

QTEST_MAIN(TestManageCalendar)
#include "tst_ManageCalendar.moc"
