#pragma once
#include "AlarmOps/Interfaces/IMainMenuBar.h"
#include "AlarmOps/Interfaces/IThemeSource.h"
#include "AlarmOps/Models/Alarm.h"
#include "AlarmOps/Models/Preferences.h"

#include <QQmlEngine>
#include <QQuickWindow>
#include <QStringList>
#include <functional>
#include <memory>

class AlarmPopup;
class MainPage;

namespace TestSupport {

// A theme source that knows no themes.
class NoThemes final : public AlarmOps::Interfaces::IThemeSource {
public:
    QCoro::Task<bool> ThemeExists(const QString&) override;
    QCoro::Task<std::optional<QStringList>> GetThemeImageNames(const QString&) override;
    QCoro::Task<AlarmOps::Interfaces::ThemeImageRef> GetNextThemeImage(const QString&, const QStringList&, const QString&) override;
};

// A menu bar that records each next-alarm update (the title then in G::NextAlarm, "-" for none).
class RecordingMenuBar final : public AlarmOps::Interfaces::IMainMenuBar {
public:
    int ShowNextAlarmCalls = 0;
    QStringList NextAlarms;
    QCoro::Task<> ReloadWeather(bool) override;
    void ShowNextAlarm() override;
};

// The main page in a 400x700 offscreen window, with the fakes above; stopped when destroyed.
// With Loaded the page's loaded handler has run (its one-second timer runs the minute check).
struct MainPageHost {
    enum Start { Loaded, NotLoaded };
    explicit MainPageHost(Start start = Loaded);
    ~MainPageHost();
    AlarmPopup* popup() const;

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
    MainPage* page = nullptr;
    NoThemes themes;
    RecordingMenuBar menu;
};

// Fresh default preferences at home in Berlin (auto-dismiss off, alarms enabled), `adjust` applied
// after; no sleep mode, no next alarm, the clock not started.
void ResetMainPageState(const std::function<void(AlarmOps::Models::Preferences&)>& adjust = {});

// A daily alarm at `at`'s time (repeating unless told), stored as a regular alarm.
AlarmOps::Models::Alarm StoreDailyAlarm(const QString& title, const QDateTime& at,
                                        AlarmOps::Models::Enums::AlarmRecurrenceType recurrence
                                        = AlarmOps::Models::Enums::AlarmRecurrenceType::Repeating);

} // namespace TestSupport
