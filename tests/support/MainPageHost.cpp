/*
 * Builds the real main page from its QML, gives it a fake theme source and menu bar, and puts it
 * in a small window. ResetMainPageState and StoreDailyAlarm prepare what surrounds the page: G and
 * App hold process-wide state, so values left by one test reach the next unless they are reset.
 */
#include "MainPageHost.h"

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/PreferenceOps.h"
#include "Velmora/App.h"
#include "Velmora/Views/AlarmPopup.h"
#include "Velmora/Views/MainPage.h"

#include <QDebug>
#include <QQmlComponent>

namespace TestSupport {

// These coroutines do not wait for anything, so their results are ready when the call returns.
QCoro::Task<bool> NoThemes::ThemeExists(const QString&) { co_return false; }

QCoro::Task<std::optional<QStringList>> NoThemes::GetThemeImageNames(const QString&) { co_return std::nullopt; }

QCoro::Task<AlarmOps::Interfaces::ThemeImageRef> NoThemes::GetNextThemeImage(const QString&, const QStringList&, const QString&)
{
    co_return AlarmOps::Interfaces::ThemeImageRef{};
}

QCoro::Task<> RecordingMenuBar::ReloadWeather(bool) { co_return; }

void RecordingMenuBar::ShowNextAlarm()
{
    ++ShowNextAlarmCalls;
    NextAlarms << (G::NextAlarm ? G::NextAlarm->Title : QString("-"));
}

MainPageHost::MainPageHost(Start start)
{
    engine.addImportPath("qrc:/");
    QQmlComponent component(&engine, QUrl("qrc:/Velmora/Views/MainPage.qml"));
    object.reset(component.create());
    if (!object) qWarning() << component.errors();
    page = qobject_cast<MainPage*>(object.get());
    // Without a page the window stays hidden and page stays null; check it before calling popup(),
    // which dereferences it.
    if (!page) return;
    // The fakes go in before MainPage_Loaded runs, so the handler already finds them in place.
    page->SetThemeSourceForTesting(&themes);
    page->SetMenuBarForTesting(&menu);
    window.resize(400, 700);
    // Sets the visual parent only; `object` still owns the page.
    page->setParentItem(window.contentItem());
    window.show();
    if (start == Loaded) page->MainPage_Loaded();
}

MainPageHost::~MainPageHost()
{
    // The fakes are declared after `object` and so are destroyed before the page. Stopping it here
    // happens while they still exist.
    if (page && !page->IsStopped()) page->StopApp();
}

AlarmPopup* MainPageHost::popup() const { return page->CurrentAlarmPopup(); }

void ResetMainPageState(const std::function<void(AlarmOps::Models::Preferences&)>& adjust)
{
    G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
    G::Prefs->HomeCity = "Berlin";
    G::Prefs->HomeCountryCode = "DE";
    G::Prefs->HomeTimeZoneId = "Europe/Berlin";
    G::Prefs->IsAutoDismissEnabled = false;
    G::Prefs->AllAlarmsDisabled = false;
    // Runs after the fixed values, so a test can override them, for example turn auto-dismiss back
    // on.
    if (adjust) adjust(*G::Prefs);
    G::IsInSleepMode = false;
    G::NextAlarm.reset();
    App::ClockStarted = false;
}

AlarmOps::Models::Alarm StoreDailyAlarm(const QString& title, const QDateTime& at,
                                        AlarmOps::Models::Enums::AlarmRecurrenceType recurrence)
{
    AlarmOps::Models::Alarm a;
    a.IsOn = true;
    a.Title = title;
    a.Content = "content of " + title;
    a.TimeOfDay = at;
    a.SnoozeIntervalInMinutes = 5;
    a.AlarmSchedule = "Daily";
    a.RecurrenceType = recurrence;
    a.AlarmSoundFileName = "Gentle Bells.ogg";
    AlarmOps::AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmOps::Models::Enums::AlarmType::Regular, false);
    return a;
}

} // namespace TestSupport
