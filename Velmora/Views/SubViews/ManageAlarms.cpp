/*
 * Runs the alarm list view: it turns the stored alarms into row maps for QML, handles the row
 * buttons and toggles, hosts the add/edit editor in a pop-up grid, and reports whether the
 * background agent answers. Rows refer to alarms by their index in _alarms, and m_rows is built
 * from that list in the same order, so both are replaced together by LoadAlarms. A change to an
 * alarm goes to AlarmClockOps first and is then read back with LoadAlarms(true), which also renews
 * G::NextAlarm and raises the refresh event. The agent check is a coroutine, so the view may be
 * gone when it resumes.
 */
#include "Velmora/Views/SubViews/ManageAlarms.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/Converters/AlarmListConverters.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"
#include "Platform/AgentClient.h"
#include "Platform/AppData.h"
#include "Platform/Clock.h"
#include "Velmora/App.h"
#include "Velmora/Views/CustomControls/SubViewHeader.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"
#include "Platform/Log.h"

#include <QCoroDBusPendingCall>
#include <QColor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QFont>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using namespace AlarmOps::Models::Enums;

namespace Velmora::Views::SubViews {

namespace {

std::optional<ManageAlarms::AlarmAccessStatus>& accessStatusDouble()
{
    // One value for the whole process, shared by all instances of the view; while it is empty, the
    // agent itself is asked.
    static std::optional<ManageAlarms::AlarmAccessStatus> status;
    return status;
}

// Whether the background agent is installed and answers: a ping on the session bus, which starts
// an installed agent that is not running yet.
QCoro::Task<bool> agentAnswers()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the agent counts as not answering, which the caller turns into Denied.
    if (!bus.isConnected()) co_return false;
    const QDBusMessage ping = QDBusMessage::createMethodCall(QLatin1String(Platform::AgentClient::AgentService),
                                                             QLatin1String(Platform::AgentClient::AgentPath),
                                                             QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"));
    // Waits at most 10000 ms. A timeout or an unknown service comes back as an error message
    // rather than an exception, so the type test below yields false for both.
    const QDBusMessage reply = co_await bus.asyncCall(ping, 10000);
    co_return reply.type() == QDBusMessage::ReplyMessage;
}

// QML shows installed files by file URL.
QUrl toViewUrl(const QVariant& appUri) { return Platform::AppUri::ToViewUrl(appUri.toUrl()); }

} // namespace

ManageAlarms::ManageAlarms(QQuickItem* parent) : SubViewBase(parent) {}

// Stays in force until called again with an empty optional; while it is set, no ping is sent.
void ManageAlarms::SetAccessStatusForTesting(std::optional<AlarmAccessStatus> status) { accessStatusDouble() = status; }

// The header is looked up here and not in the constructor, because the children declared in QML do
// not exist yet at that point.
void ManageAlarms::componentComplete()
{
    SubViewBase::componentComplete();
    if (auto* header = findChild<SubViewHeader*>(QStringLiteral("Header"))) {
        connect(header, &SubViewHeader::CloseClicked, this, &SubViewBase::CloseView);
        connect(header, &SubViewHeader::ActionButtonClicked, this, &ManageAlarms::NewAlarm_OnActionButtonClicked);
    }
}

QString ManageAlarms::text(const QString& key, const QString& fallback) const
{
    // An empty lookup result counts as missing and gives way to the fallback.
    const QString t = G::ResLoader().GetString(key);
    return t.isEmpty() ? fallback : t;
}

void ManageAlarms::setProp(const char* element, const char* property, const QVariant& value) const
{
    // A name that matches no element is skipped without any message, so a renamed control in the
    // markup simply stops being updated.
    if (QObject* o = el(element)) o->setProperty(property, value);
}

QQuickItem* ManageAlarms::popupGrid() const { return findChild<QQuickItem*>(QStringLiteral("AddEditAlarmPopupGrid")); }

Modals::AddEditAlarm* ManageAlarms::OpenEditor() const
{
    QQuickItem* grid = popupGrid();
    if (!grid) return nullptr;
    // Finds the editor by type among the direct visual children of the grid, so a detached editor
    // no longer counts as open even before it is deleted.
    for (QQuickItem* child : grid->childItems())
        if (auto* editor = qobject_cast<Modals::AddEditAlarm*>(child)) return editor;
    return nullptr;
}

bool ManageAlarms::NoAlarmsVisible() const
{
    return CommonFiles::Converters::AlarmListLengthToVisibility().Convert(QVariant(m_rows)).toBool();
}

// ---- loading ----

void ManageAlarms::ManageAlarms_Loaded() { loadAsync(); }

// The list is filled before the agent check, so the alarms do not wait for a ping that can take
// seconds. LoadFinished comes last, once the status text is set too.
QCoro::Task<> ManageAlarms::loadAsync()
{
    // The view can be destroyed during the co_await; the guarded pointer is then null and no
    // member may be touched.
    QPointer<ManageAlarms> self(this);
    App::LoadPreferences();
    setProp("TsAllAlarmsDisabled", "checked", G::Prefs && G::Prefs->AllAlarmsDisabled);
    LoadAlarms(false);
    co_await CheckStatusAndRequestAlarmAccess();
    if (!self) co_return;
    m_loaded = true;
    emit LoadFinished();
}

// Rebuilds both lists from storage. References into _alarms and row numbers from before the call
// are stale afterwards. Pass true after a change to the alarms, false when only this view needs
// filling.
void ManageAlarms::LoadAlarms(bool refreshDependents)
{
    m_rows.clear();
    // Announces the empty list first, so bindings briefly see no rows before the new ones arrive.
    emit AlarmRowsChanged();
    _alarms = AlarmClockOps::GetAllAlarms();
    const CommonFiles::Converters::AlarmStateToImage stateToImage;
    const CommonFiles::Converters::AlarmTypeToIcon typeToIcon;
    const CommonFiles::Converters::AlarmStateToOpacity stateToOpacity;
    const AlarmOps::Converters::AlarmTypeToVisibility typeToVisibility;
    for (int i = 0; i < _alarms.size(); ++i) {
        const Alarm& a = _alarms[i];
        const QVariant type(int(a.Type));
        QVariantMap row;
        // The index the row handlers get back: row 2 stands for _alarms[2] until the next load.
        row[QStringLiteral("row")] = i;
        row[QStringLiteral("alarmId")] = a.AlarmId;
        row[QStringLiteral("title")] = a.Title;
        row[QStringLiteral("content")] = a.Content;
        row[QStringLiteral("displayTime")] = a.DisplayTime;
        row[QStringLiteral("displaySchedule")] = a.DisplaySchedule;
        row[QStringLiteral("isOn")] = a.IsOn;
        row[QStringLiteral("isSnoozed")] = a.IsSnoozedAlarm;
        row[QStringLiteral("stateImage")] = toViewUrl(stateToImage.Convert(a.IsOn));
        row[QStringLiteral("typeIcon")] = toViewUrl(typeToIcon.Convert(type));
        row[QStringLiteral("opacity")] = stateToOpacity.Convert(a.IsOn);
        row[QStringLiteral("scheduleVisible")] = typeToVisibility.Convert(type);
        m_rows << row;
    }
    emit AlarmRowsChanged();
    if (refreshDependents) {
        auto next = AlarmClockOps::GetNextAlarmForDisplay(true);
        // Set before the refresh event, so its handlers find the new next alarm; null when none is
        // due.
        G::NextAlarm = next ? std::make_shared<Alarm>(*next) : nullptr;
        InvokeRefreshDataEvent();
    }
}

// ---- rows ----

void ManageAlarms::TsAlarmIsOn_OnToggled(int row, bool isOn)
{
    if (row < 0 || row >= _alarms.size()) return;
    Alarm& alarm = _alarms[row];
    // Stops a toggle that merely reports the state already held, which would otherwise store and
    // reload for nothing.
    if (alarm.IsOn == isOn) return;
    alarm.IsOn = isOn;
    ChangeSelectedAlarmState(alarm);
}

// The reference usually points into _alarms, which LoadAlarms replaces, so it must not be used
// after that call.
void ManageAlarms::ChangeSelectedAlarmState(Alarm& alarm)
{
    AlarmClockOps::ChangeAlarmState(alarm);
    LoadAlarms(true);
}

void ManageAlarms::DeleteAlarm(const Alarm& alarm)
{
    // Deleting a regular alarm also removes its snoozed entry, while deleting a snoozed one leaves
    // the regular alarm in place.
    if (!alarm.IsSnoozedAlarm) {
        AlarmClockOps::DeleteAlarm(alarm, AlarmType::Regular);
        AlarmClockOps::DeleteAlarm(alarm, AlarmType::Snoozed);
    } else {
        AlarmClockOps::DeleteAlarm(alarm, AlarmType::Snoozed);
    }
}

void ManageAlarms::BtnDeleteAlarm_OnClick(int row)
{
    if (row < 0 || row >= _alarms.size()) return;
    // A copy, so the alarm does not depend on the list that is about to be reloaded.
    const Alarm alarm = _alarms[row];
    DeleteAlarm(alarm);
    LoadAlarms(true);
}

void ManageAlarms::BtnEditAlarm_OnClick(int row)
{
    if (row < 0 || row >= _alarms.size()) return;
    ShowAddEditAlarmPopup(_alarms[row].AlarmId);
}

// The empty id opens the editor without an existing alarm.
void ManageAlarms::NewAlarm_OnActionButtonClicked() { ShowAddEditAlarmPopup(QString()); }

// ---- editor pop-up ----

void ManageAlarms::closeEditor()
{
    if (QQuickItem* grid = popupGrid()) {
        for (QQuickItem* child : grid->childItems()) {
            if (qobject_cast<Modals::AddEditAlarm*>(child)) {
                // Detaching takes effect at once, whereas deleteLater waits for the event loop.
                // The delay matters because this runs inside a signal of the editor, which must
                // outlive its own emit.
                child->setParentItem(nullptr);
                child->deleteLater();
            }
        }
        grid->setVisible(false);
    }
}

void ManageAlarms::ShowAddEditAlarmPopup(const QString& alarmId)
{
    // Removes an editor that is still open, so the grid holds one at most.
    CloseSubPopup();
    QQuickItem* grid = popupGrid();
    if (!grid) return;
    auto* editor = Modals::AddEditAlarm::Create(grid, alarmId, false, Platform::Clock::Current().Now());
    if (!editor) return;
    // The alarm passed along is ignored, since the list is read again from storage.
    connect(editor, &Modals::AddEditAlarm::SaveButtonClicked, this, [this](const Alarm&) {
        closeEditor();
        LoadAlarms(true);
    });
    connect(editor, &Modals::AddEditAlarm::CancelButtonClicked, this, [this] { closeEditor(); });
    grid->setVisible(true);
}

// Returns true only if an editor was open and has been removed; a missing grid or an empty one
// gives false.
bool ManageAlarms::CloseSubPopup()
{
    QQuickItem* grid = popupGrid();
    if (!grid || !OpenEditor()) return false;
    for (QQuickItem* child : grid->childItems()) {
        if (qobject_cast<Modals::AddEditAlarm*>(child)) {
            child->setParentItem(nullptr);
            child->deleteLater();
        }
    }
    return true;
}

// ---- all alarms off ----

void ManageAlarms::TsAllAlarmsDisabled_OnToggled(bool isOn)
{
    // Loading sets the switch from this same preference, so an equal value means there is nothing
    // to store.
    if (!G::Prefs || G::Prefs->AllAlarmsDisabled == isOn) return;
    G::Prefs->AllAlarmsDisabled = isOn;
    AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);
    InvokeRefreshDataEvent();
}

// ---- status of the background agent ----

QCoro::Task<> ManageAlarms::CheckStatusAndRequestAlarmAccess()
{
    QPointer<ManageAlarms> self(this);
    AlarmAccessStatus status = AlarmAccessStatus::Unspecified;
    bool failed = false;
    // A preset status skips the ping, and the function then runs through without suspending.
    if (accessStatusDouble()) {
        status = *accessStatusDouble();
    } else {
        try {
            // Alarms ring outside the window only through the agent: allowed while it is
            // installed and answers; it cannot wake a suspended machine.
            const bool reachable = co_await agentAnswers();
            // The ping can only lead to these two results; the status with wake-up capability is
            // reached through the preset alone.
            status = reachable ? AlarmAccessStatus::AllowedWithoutWakeupCapability : AlarmAccessStatus::Denied;
        } catch (const std::exception& e) {
            qCWarning(Platform::Log::Agent(), "Checking the agent failed: %s", e.what());
            failed = true;
        }
    }
    // Needed before the first access to a control, as the view may have closed during the ping.
    if (!self) co_return;
    for (const char* name : {"DefaultAlarmStatusTopSeparator", "TbDefaultAlarmStatusTextBlock", "DefaultAlarmStatusBottomSeparator"})
        setProp(name, "visible", true);
    // Shared by a failed check, Denied and Unspecified, so an agent that does not reply ends in
    // the same red, weight 600 text as an exception.
    auto notAllowed = [this] {
        setProp("DefaultAlarmStatusMsg", "text", G::ResLoader().GetString(QStringLiteral("LblDefaultAlarmNotAllowed")));
        setProp("TbDefaultAlarmStatusTextBlock", "fontWeight", 600);
        setProp("TbDefaultAlarmStatusTextBlock", "foreground", QColor(Qt::red));
    };
    if (failed) {
        notAllowed();
        co_return;
    }
    switch (status) {
    case AlarmAccessStatus::AllowedWithWakeupCapability:
        setProp("DefaultAlarmStatusMsg", "text", G::ResLoader().GetString(QStringLiteral("LblDefaultAlarmWithWakeUp")));
        break;
    case AlarmAccessStatus::AllowedWithoutWakeupCapability:
        setProp("DefaultAlarmStatusMsg", "text", G::ResLoader().GetString(QStringLiteral("LblDefaultAlarmWithoutWakeUp")));
        break;
    case AlarmAccessStatus::Denied:
    case AlarmAccessStatus::Unspecified:
        notAllowed();
        break;
    }
}

} // namespace Velmora::Views::SubViews
