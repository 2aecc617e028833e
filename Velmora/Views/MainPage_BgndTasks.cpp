// Background access and task registration, asked for on a cold start.
#include "Velmora/Views/MainPage_BgndTasks.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "Notifications/TileNotificationScheduler.h"
#include "Platform/BackgroundTask.h"
#include "Platform/Database.h"
#include "Platform/ResourceLoader.h"
#include "Velmora/App.h"
#include "Velmora/Views/MainPage.h"
#include "Platform/Log.h"

#include <exception>

using AlarmOps::Models::C;
using Platform::BackgroundAccessStatus;

namespace MainPageBgndTasks {

namespace {
// The task name is the identity here: the loop compares nothing else, so a registration with the
// same name counts as present whatever its entry point or trigger.
bool isRegistered(const QString& name)
{
    for (const Platform::BackgroundTaskRegistration& r : Platform::BackgroundTaskRegistration::AllTasks()) {
        if (r.Name() == name) return true;
    }
    return false;
}

// A template because callers pass either a TimeTrigger or a SystemTrigger. An existing
// registration is left as it stands, so a changed interval or entry point under an unchanged name
// has no effect where the task is already registered; that takes a new name or the removal of the
// old registration.
template <typename Trigger>
void registerTask(const QString& name, const QString& entryPoint, const Trigger& trigger)
{
    if (isRegistered(name)) return;
    Platform::BackgroundTaskBuilder builder;
    builder.SetName(name);
    builder.SetTaskEntryPoint(entryPoint);
    builder.SetTrigger(trigger);
    builder.Register();
}
} // namespace

void StartAlarmBackgroundTask()
{
    registerTask(C::AlarmsRenewalTaskName, C::AlarmsRenewalTaskEntryPoint, Platform::TimeTrigger(60, false));
}

void RegisterTimerBackgroundTask()
{
    registerTask(C::LiveTileTimerTaskName, C::LiveTileUpdaterTaskEntryPoint, Platform::TimeTrigger(180, false));
}

// Uses the same entry point as the timer task but a name of its own; with a shared name,
// isRegistered would make the second of the two registrations be skipped.
void RegisterUserIsPresentBackgroundTask()
{
    registerTask(C::UserPresentTaskName, C::LiveTileUpdaterTaskEntryPoint,
                 Platform::SystemTrigger(Platform::SystemTriggerType::UserPresent, false));
}

void StartLiveTileBackgroundTask()
{
    Notifications::TileNotificationScheduler::CreateNotificationSchedule();
    RegisterUserIsPresentBackgroundTask();
    RegisterTimerBackgroundTask();
}

void RegisterAll()
{
    // The steps take no database handle, so the parameter stays unnamed; the surrounding Write is
    // what joins their work into one transaction.
    Platform::Database::Write([](sqlite3*) {
        StartAlarmBackgroundTask();
        Notifications::TileNotificationScheduler::CreateNotificationSchedule();
        RegisterUserIsPresentBackgroundTask();
        RegisterTimerBackgroundTask();
    });
}

} // namespace MainPageBgndTasks

QCoro::Task<> MainPage::RequestPermissionAndStartBgndTasks()
{
    try {
        const BackgroundAccessStatus status = co_await Platform::BackgroundExecutionManager::RequestAccessAsync();
        switch (status) {
        // Unspecified is handled like a refusal: the user gets the message, nothing is registered,
        // and the coroutine ends once the message is closed.
        case BackgroundAccessStatus::Unspecified:
        case BackgroundAccessStatus::Denied:
            co_await App::ShowMessageAndWaitTillDismissed(G::ResLoader().GetString(QStringLiteral("MsgBgndAlarmDisabledTitle")),
                                                          G::ResLoader().GetString(QStringLiteral("MsgBgndAlarmDisabledContent")));
            break;
        case BackgroundAccessStatus::AllowedWithAlwaysOnRealTimeConnectivity:
        case BackgroundAccessStatus::AllowedMayUseActiveRealTimeConnectivity:
            // A few milliseconds of database work (one transaction): done in line, so the
            // start-up goes on at once and nothing outlives the page.
            MainPageBgndTasks::RegisterAll();
            break;
        }
    } catch (const std::exception& e) {
        // The start goes on without the registrations.
        qCWarning(Platform::Log::Shell(), "Registering the background tasks failed: %s", e.what());
    }
}
