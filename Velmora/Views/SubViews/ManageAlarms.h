#pragma once
#include "AlarmOps/Interfaces/SubViewBase.h"
#include "AlarmOps/Models/Alarm.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Velmora::Views::SubViews {

namespace Modals { class AddEditAlarm; }

// The alarms list: every alarm and snoozed copy, switches, delete and edit per row, the editor
// pop-up, the all-alarms-off switch and the status of the background agent.
// Markup: ManageAlarms.qml (root ManageAlarmsBase).
class ManageAlarms : public AlarmOps::Interfaces::SubViewBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(ManageAlarmsBase)
    Q_PROPERTY(QVariantList alarmRows READ AlarmRows NOTIFY AlarmRowsChanged)
    Q_PROPERTY(bool noAlarmsVisible READ NoAlarmsVisible NOTIFY AlarmRowsChanged)
public:
    // Access status of the alarm application (the values the status line tells apart).
    enum class AlarmAccessStatus { Unspecified = 0, AllowedWithWakeupCapability = 1, AllowedWithoutWakeupCapability = 2,
                                   Denied = 3 };

    explicit ManageAlarms(QQuickItem* parent = nullptr);

    Q_INVOKABLE void ManageAlarms_Loaded();
    void LoadAlarms(bool refreshDependents);
    // Row handlers: the row's alarm is found by its index in the list (its data context).
    Q_INVOKABLE void TsAlarmIsOn_OnToggled(int row, bool isOn);
    void ChangeSelectedAlarmState(AlarmOps::Models::Alarm& alarm);
    Q_INVOKABLE void BtnDeleteAlarm_OnClick(int row);
    void DeleteAlarm(const AlarmOps::Models::Alarm& alarm);
    Q_INVOKABLE void BtnEditAlarm_OnClick(int row);
    Q_INVOKABLE void NewAlarm_OnActionButtonClicked();
    void ShowAddEditAlarmPopup(const QString& alarmId);
    bool CloseSubPopup() override;
    Q_INVOKABLE void TsAllAlarmsDisabled_OnToggled(bool isOn);
    QCoro::Task<> CheckStatusAndRequestAlarmAccess();
    Q_INVOKABLE void DefaultAlarmStatusLearnMore_OnTapped() {}
    Q_INVOKABLE QString text(const QString& key, const QString& fallback = {}) const;

    const QList<AlarmOps::Models::Alarm>& Alarms() const { return _alarms; }
    QVariantList AlarmRows() const { return m_rows; }
    bool NoAlarmsVisible() const;
    bool IsLoaded() const { return m_loaded; }
    // The editor open in the pop-up, if any.
    Modals::AddEditAlarm* OpenEditor() const;

    // Tests: the access status answered in place of asking the agent (nullopt: ask the agent).
    static void SetAccessStatusForTesting(std::optional<AlarmAccessStatus> status);

signals:
    void AlarmRowsChanged();
    // The load (list and status line) has finished.
    void LoadFinished();

protected:
    void componentComplete() override;

private:
    QObject* el(const char* name) const { return findChild<QObject*>(QLatin1String(name)); }
    void setProp(const char* element, const char* property, const QVariant& value) const;
    QQuickItem* popupGrid() const;
    void closeEditor();
    QCoro::Task<> loadAsync();

    QList<AlarmOps::Models::Alarm> _alarms;
    QVariantList m_rows;
    bool m_loaded = false;
};

} // namespace Velmora::Views::SubViews
