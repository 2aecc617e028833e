#pragma once
#include "AlarmCore/C.h"
#include "AlarmOps/Models/Fwd.h"

#include <QList>
#include <QString>
#include <optional>

namespace AlarmOps {

namespace Models::Lists {
// A system alarm sound that an alarm can choose for its toast.
struct ToastSound {
    qint32 SoundId = 0;
    QString SoundName;
    bool operator==(const ToastSound&) const = default;

    // (1, "Sound 1") … (10, "Sound 10").
    static QList<ToastSound> GetAllToastSounds();
    static std::optional<ToastSound> GetToastSoundById(qint32 id);
};
} // namespace Models::Lists

// The hand-over of alarms to scheduled toasts (the toast members of AlarmClockOps; AlarmClockOps
// derives from this class so that AlarmClockOps::StartToastNotifications names them).
//
// The two calls also carry the window's visibility lease for the agent
// (Platform::AgentClient::NotifyVisible): StopToastNotifications takes it, StartToastNotifications
// gives it up after handing over.
class AlarmToastOps {
public:
    // Regular alarms of tomorrow are handed over when due within this many minutes, so that
    // none falls between the hand-over and the agent's next renewal (across midnight too).
    static constexpr int HandOverHorizonMinutes = AlarmCore::C::PlanHorizonMinutes;

    // The window is being hidden or closed: today's remaining alarms that are switched on,
    // tomorrow's within the horizon and every snoozed copy still ahead become scheduled toasts.
    // Nothing with all alarms disabled.
    static void StartToastNotifications();
    // The app takes over: every alarm's scheduled toasts are withdrawn.
    static void StopToastNotifications();
    static void UpdateToastNotification(const Models::Alarm& alarm);
    // The editor's test button: shows the alarm's toast now (its ImageSrc becomes the default picture).
    static void TestToastNotification(Models::Alarm& alarm);
    static void DeleteToastNotification(const QString& id);
};

} // namespace AlarmOps
