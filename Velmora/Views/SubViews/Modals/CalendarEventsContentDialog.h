#pragma once
#include "AlarmOps/Models/Alarm.h"

#include <QDateTime>
#include <QList>
#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Velmora::Views::SubViews::Modals {

// The day dialog of the calendar: the day's one-time alarms with switch, edit and delete, and a
// button for a new alarm on that day. Markup: CalendarEventsContentDialog.qml.
class CalendarEventsContentDialog : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CalendarEventsContentDialogBase)
    Q_PROPERTY(QVariantList alarmRows READ AlarmRows NOTIFY AlarmRowsChanged)
public:
    explicit CalendarEventsContentDialog(QQuickItem* parent = nullptr);

    // Loads the markup for the day (midnight of that date) inside `container`, shown at once.
    static CalendarEventsContentDialog* Create(QQuickItem* container, const QDateTime& date);
    void SetDate(const QDateTime& date) { _selecteDateTime = QDateTime(date.date(), QTime(0, 0)); }
    QDateTime SelectedDate() const { return _selecteDateTime; }

    Q_INVOKABLE void CalendarEventsContentDialog_Loaded();
    void LoadAlarms(bool refreshDependents);
    Q_INVOKABLE void TsAlarmIsOn_OnToggled(int row, bool isOn);
    void ChangeSelectedAlarmState(AlarmOps::Models::Alarm& alarm);
    Q_INVOKABLE void BtnDeleteAlarm_OnClick(int row);
    void DeleteAlarm(const AlarmOps::Models::Alarm& alarm);
    Q_INVOKABLE void BtnEditAlarm_OnClick(int row);
    Q_INVOKABLE void ContentDialog_PrimaryButtonClick();
    Q_INVOKABLE void ContentDialog_SecondaryButtonClick();
    Q_INVOKABLE QString text(const QString& key, const QString& fallback = {}) const;

    // Closes the dialog (as its buttons do); the closed handler reports.
    void Hide();
    bool IsOpen() const { return m_open; }
    const QList<AlarmOps::Models::Alarm>& Alarms() const { return _allOneTimeAlarmsForDate; }
    QVariantList AlarmRows() const { return m_rows; }

signals:
    void RefreshDataEvent();
    void NewCalendarEventClicked();
    void EditAlarmClicked(const QString& alarmId);
    void Closed();
    void AlarmRowsChanged();

private:
    void CalendarEventsContentDialog_Closed();
    void setProp(const char* element, const char* property, const QVariant& value) const;

    QDateTime _selecteDateTime;
    QList<AlarmOps::Models::Alarm> _allOneTimeAlarmsForDate;
    std::optional<AlarmOps::Models::Alarm> _alarmToEdit;
    bool _isNewEventButtonClicked = false;
    bool _isEditEventButtonClicked = false;
    bool m_open = true;
    QVariantList m_rows;
};

} // namespace Velmora::Views::SubViews::Modals
