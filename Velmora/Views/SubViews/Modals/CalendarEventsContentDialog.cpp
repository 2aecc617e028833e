/*
 * Lists one day's one-time alarms as rows for the markup and applies the row buttons to the
 * records behind them. A row is identified by its position in _allOneTimeAlarmsForDate, and both
 * lists are rebuilt together after a switch or delete. Edit and new only set a flag and hide the
 * dialog; the closing step then tells the host which was asked for. The flags are not reset, so an
 * instance serves one showing.
 */
#include "Velmora/Views/SubViews/Modals/CalendarEventsContentDialog.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/Converters/AlarmListConverters.h"
#include "AlarmOps/G.h"

#include <QLocale>
#include <QQmlComponent>
#include <QQmlEngine>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;

namespace Velmora::Views::SubViews::Modals {

CalendarEventsContentDialog::CalendarEventsContentDialog(QQuickItem* parent) : QQuickItem(parent) {}

CalendarEventsContentDialog* CalendarEventsContentDialog::Create(QQuickItem* container, const QDateTime& date)
{
    QQmlEngine* engine = qmlEngine(container);
    if (!engine) return nullptr;
    QQmlComponent component(engine,
                            QUrl(QStringLiteral("qrc:/Velmora/Views/SubViews/Modals/CalendarEventsContentDialog.qml")));
    // Creation is split in two so that the date and parent are set before completeCreate()
    // finishes the markup, whose loaded handler reads the date. A failed load or a wrong root type
    // is logged and gives null.
    QObject* obj = component.beginCreate(qmlContext(container));
    auto* dialog = qobject_cast<CalendarEventsContentDialog*>(obj);
    if (!dialog) {
        qWarning("CalendarEventsContentDialog: %s", qPrintable(component.errorString()));
        delete obj;
        return nullptr;
    }
    dialog->SetDate(date);
    dialog->setParentItem(container);
    dialog->setParent(container);
    component.completeCreate();
    return dialog;
}

QString CalendarEventsContentDialog::text(const QString& key, const QString& fallback) const
{
    const QString t = G::ResLoader().GetString(key);
    return t.isEmpty() ? fallback : t;
}

// An element that is not found is skipped silently, so a renamed object in the markup shows up
// only as a missing update.
void CalendarEventsContentDialog::setProp(const char* element, const char* property, const QVariant& value) const
{
    if (QObject* o = findChild<QObject*>(QLatin1String(element))) o->setProperty(property, value);
}

void CalendarEventsContentDialog::CalendarEventsContentDialog_Loaded()
{
    setProp("TbDate", "text", QLocale().toString(_selecteDateTime.date(), QLocale::LongFormat));
    LoadAlarms(false);
}

void CalendarEventsContentDialog::LoadAlarms(bool refreshDependents)
{
    // The empty list is announced first, so rows bound to the old positions are dropped before the
    // records behind them are replaced.
    m_rows.clear();
    emit AlarmRowsChanged();
    _allOneTimeAlarmsForDate = AlarmClockOps::GetOneTimeAlarmsForDate(_selecteDateTime);
    setProp("TbNoEventsMsg", "visible", _allOneTimeAlarmsForDate.isEmpty());
    const CommonFiles::Converters::AlarmStateToOpacity stateToOpacity;
    for (int i = 0; i < _allOneTimeAlarmsForDate.size(); ++i) {
        const Alarm& a = _allOneTimeAlarmsForDate[i];
        QVariantMap row;
        row[QStringLiteral("row")] = i;
        row[QStringLiteral("alarmId")] = a.AlarmId;
        row[QStringLiteral("title")] = a.Title;
        row[QStringLiteral("displayTime")] = a.DisplayTime;
        row[QStringLiteral("isOn")] = a.IsOn;
        row[QStringLiteral("opacity")] = stateToOpacity.Convert(a.IsOn);
        m_rows << row;
    }
    emit AlarmRowsChanged();
    // The first load changes nothing, so it skips this part. After a switch or delete the shared
    // next alarm is worked out again before the signal, so that receivers find the new value; it
    // becomes null when no alarm is left.
    if (refreshDependents) {
        auto next = AlarmClockOps::GetNextAlarmForDisplay(true);
        G::NextAlarm = next ? std::make_shared<Alarm>(*next) : nullptr;
        emit RefreshDataEvent();
    }
}

void CalendarEventsContentDialog::TsAlarmIsOn_OnToggled(int row, bool isOn)
{
    if (row < 0 || row >= _allOneTimeAlarmsForDate.size()) return;
    Alarm& alarm = _allOneTimeAlarmsForDate[row];
    // A toggle reporting the state already held ends here, without a store or a reload that would
    // rebuild the rows.
    if (alarm.IsOn == isOn) return;
    alarm.IsOn = isOn;
    ChangeSelectedAlarmState(alarm);
}

void CalendarEventsContentDialog::ChangeSelectedAlarmState(Alarm& alarm)
{
    // The alarm may be an element of the list that LoadAlarms replaces, so the reference must not
    // be used after the reload.
    AlarmClockOps::ChangeAlarmState(alarm);
    LoadAlarms(true);
}

void CalendarEventsContentDialog::DeleteAlarm(const Alarm& alarm)
{
    // The alarm is removed under both types, so a snoozed entry does not outlive its regular one.
    AlarmClockOps::DeleteAlarm(alarm, AlarmType::Regular);
    AlarmClockOps::DeleteAlarm(alarm, AlarmType::Snoozed);
}

void CalendarEventsContentDialog::BtnDeleteAlarm_OnClick(int row)
{
    if (row < 0 || row >= _allOneTimeAlarmsForDate.size()) return;
    // A copy, so the record does not depend on the list that the reload replaces.
    const Alarm alarm = _allOneTimeAlarmsForDate[row];
    DeleteAlarm(alarm);
    LoadAlarms(true);
}

void CalendarEventsContentDialog::BtnEditAlarm_OnClick(int row)
{
    if (row < 0 || row >= _allOneTimeAlarmsForDate.size()) return;
    _alarmToEdit = _allOneTimeAlarmsForDate[row];
    // Set before Hide(), which runs the closed handler synchronously and reads the flag there.
    _isEditEventButtonClicked = true;
    Hide();
}

void CalendarEventsContentDialog::ContentDialog_PrimaryButtonClick()
{
    _isNewEventButtonClicked = true;
    Hide();
}

void CalendarEventsContentDialog::ContentDialog_SecondaryButtonClick() { Hide(); }

void CalendarEventsContentDialog::Hide()
{
    // Clearing the flag before anything else makes a repeated or nested call return here, so the
    // closing signals are raised once.
    if (!m_open) return;
    m_open = false;
    setVisible(false);
    CalendarEventsContentDialog_Closed();
}

void CalendarEventsContentDialog::CalendarEventsContentDialog_Closed()
{
    // Closed comes before the request, so the host can finish with this dialog before it opens the
    // editor. A new-event request wins over an edit.
    emit Closed();
    if (_isNewEventButtonClicked) {
        emit NewCalendarEventClicked();
    } else if (_isEditEventButtonClicked && _alarmToEdit) {
        emit EditAlarmClicked(_alarmToEdit->AlarmId);
    }
}

} // namespace Velmora::Views::SubViews::Modals
