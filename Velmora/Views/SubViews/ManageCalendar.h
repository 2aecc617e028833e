#pragma once
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "AlarmOps/Models/Alarm.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace Velmora::Views::SubViews {

namespace Modals { class AddEditAlarm; class CalendarEventsContentDialog; }

// The calendar: a month calendar whose days carry one bar per future one-time alarm
// (dark green when on, dark grey when off); past days are blacked out; tapping a day opens the
// day dialog. Markup: ManageCalendar.qml (root ManageCalendarBase); the calendar itself is built
// in code from the markup's calendarViewComponent.
class ManageCalendar : public AlarmOps::Interfaces::SubViewBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(ManageCalendarBase)
public:
    // What a day cell shows.
    struct DayItem {
        bool IsBlackout = false;
        QList<QColor> DensityColors;
    };

    explicit ManageCalendar(QQuickItem* parent = nullptr);

    Q_INVOKABLE void ManageCalendar_Loaded();
    void LoadAllFutureOneTimeAlarms(bool refreshDependents);
    void InitializeCalendarView();
    // The marks of one day, as the phased day rendering sets them (blackout, then density colours).
    DayItem CalendarView_DayItemChanging(const QDate& day) const;
    // The day cell's view of the same: {isBlackout, densityColors: [colour names]}.
    Q_INVOKABLE QVariantMap dayItem(int year, int month, int day) const;
    Q_INVOKABLE void CalendarView_OnSelectedDatesChanged(int year, int month, int day);
    void ShowAddEditAlarmPopup(const QString& alarmId, bool isNewCalendarEvent, const QDateTime& newCalendarEventDate);
    bool CloseSubPopup() override;
    Q_INVOKABLE QString text(const QString& key, const QString& fallback = {}) const;

    QQuickItem* CalendarViewItem() const { return _calendarView; }
    const QList<AlarmOps::Models::Alarm>& AllFutureOneTimeAlarms() const { return _allFutureOneTimeAlarms; }
    Modals::AddEditAlarm* OpenEditor() const;
    Modals::CalendarEventsContentDialog* OpenDayDialog() const;

signals:
    void CalendarRebuilt();

protected:
    void componentComplete() override;

private:
    QQuickItem* popupGrid() const { return findChild<QQuickItem*>(QStringLiteral("AddEditAlarmPopupGrid")); }
    void clearPopup(bool collapse);

    QList<AlarmOps::Models::Alarm> _allFutureOneTimeAlarms;
    QPointer<QQuickItem> _calendarView;
};

} // namespace Velmora::Views::SubViews
