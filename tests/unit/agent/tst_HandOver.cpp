// The app's hand-over of alarms to scheduled toasts when its window is hidden.
#include "AlarmOps/AlarmToastOps.h"
#include "Platform/LocalSettings.h"
#include "Platform/ToastNotifier.h"
#include "TestSupport.h"

#include <QtTest>

#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/Alarm.h"
#include "AlarmOps/Models/Preferences.h"
#include "AlarmOps/PreferenceOps.h"

using namespace Platform;

namespace {
// The manual clock starts on this day in each test here that installs one, so expected delivery
// times can be written as fixed strings.
const QDate kSaturday(2026, 12, 19);

// Flattens the pending toasts into "id@time" strings in the order the notifier lists them, so that
// one comparison covers identifiers, delivery times, order and count. A toast without an
// identifier has nothing before the @.
QStringList scheduled()
{
    QStringList out;
    for (const auto& t : ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications())
        out << t.Id() + "@" + t.DeliveryTime().toString("yyyy-MM-dd HH:mm:ss");
    return out;
}

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;

// Stores a switched-on regular alarm through the app's own operation. AlarmId is not set here but
// read back from the object after CreateAlarm, and the callers build their expected strings from
// it.
QString addAlarm(const QTime& time, const QString& schedule, const QString& title = "Alarm")
{
    Alarm a;
    a.IsOn = true;
    a.Title = title;
    a.Content = "Content";
    // The date lies years before the test day because a repeating alarm rings by its time of day:
    // 2020-01-01 07:00 with "Daily" is expected as a toast on 2026-12-19 at 07:00.
    a.TimeOfDay = QDateTime(QDate(2020, 1, 1), time);
    a.SnoozeIntervalInMinutes = 5;
    a.AlarmSchedule = schedule;
    a.AlarmSoundFileName = "Bells.wav";
    a.ToastSoundId = 1;
    AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmOps::Models::Enums::AlarmType::Regular, false);
    return a.AlarmId;
}
} // namespace

class TestHandOver : public QObject {
    Q_OBJECT
private slots:
    // Identifiers run from 1 to 10, and an identifier outside the list answers an empty result
    // instead of a default entry.
    void toastSounds()
    {
        using AlarmOps::Models::Lists::ToastSound;
        const auto all = ToastSound::GetAllToastSounds();
        QCOMPARE(all.size(), 10);
        QCOMPARE(all.first(), (ToastSound{1, "Sound 1"}));
        QCOMPARE(all.last(), (ToastSound{10, "Sound 10"}));
        QCOMPARE(ToastSound::GetToastSoundById(7)->SoundName, QStringLiteral("Sound 7"));
        QVERIFY(!ToastSound::GetToastSoundById(0));
    }

    // Qt Test calls this before each test function and data row, so a preference changed by one
    // test, such as AllAlarmsDisabled, does not reach the next.
    void init()
    {
        G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(AlarmOps::PreferenceOps::CreateDefaultPreferences());
    }

    void hidingAroundTheAlarmMinute_data()
    {
        QTest::addColumn<QTime>("hideAt");
        QTest::addColumn<bool>("scheduled");
        QTest::newRow("06:59:59 schedules 07:00:00") << QTime(6, 59, 59) << true;
        QTest::newRow("07:00:30 does not") << QTime(7, 0, 30) << false;
    }
    void hidingAroundTheAlarmMinute()
    {
        QFETCH(QTime, hideAt);
        QFETCH(bool, scheduled);
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, hideAt));
        const QString id = addAlarm(QTime(7, 0), "Daily");
        AlarmOps::AlarmToastOps::StartToastNotifications();
        // The fetched flag hides the helper of the same name, hence the global qualifier. The
        // empty list for 07:00:30 also shows that tomorrow's ring at 07:00 is not scheduled
        // instead.
        QCOMPARE(::scheduled(), scheduled ? QStringList{id + "@2026-12-19 07:00:00"} : QStringList{});
    }

    // The clock stands at 23:50. The 00:20 alarm is thirty minutes ahead, across midnight, and
    // gets its toast. The 23:45 alarm has already passed today, so it appears only through its
    // snoozed copy.
    void handOverCoversMidnightAndSnoozedCopies()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, QTime(23, 50)));
        const QString early = addAlarm(QTime(0, 20), "Daily");
        addAlarm(QTime(9, 0), "Daily");   // tomorrow, beyond the horizon
        const QString snoozed = addAlarm(QTime(23, 45), "Daily");
        // Only the time of the copy is moved; it keeps the alarm's identifier, which is why the
        // expected toast carries the regular alarm's id. Its odd seconds show that a snoozed time
        // is not rounded to the minute.
        Alarm copy = *AlarmClockOps::GetAlarmById(snoozed);
        copy.TimeOfDay = QDateTime(kSaturday.addDays(1), QTime(0, 2, 10));
        AlarmClockOps::SnoozeAlarm(copy);
        AlarmOps::AlarmToastOps::StartToastNotifications();
        // The list follows delivery time and not creation: the copy at 00:02:10 precedes the 00:20
        // alarm that was stored first.
        QCOMPARE(::scheduled(), (QStringList{snoozed + "@2026-12-20 00:02:10", early + "@2026-12-20 00:20:00"}));
        // The app takes over again: every toast is withdrawn.
        AlarmOps::AlarmToastOps::StopToastNotifications();
        QCOMPARE(::scheduled(), QStringList{});
    }

    // Only toasts whose identifier is an alarm's are withdrawn, all of them; others stay.
    void stopWithdrawsAlarmToastsOnly()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, QTime(6, 0)));
        const QString a = addAlarm(QTime(7, 0), "Daily");
        const QString b = addAlarm(QTime(8, 0), "Daily");
        ToastNotifier notifier = ToastNotificationManager::CreateToastNotifier();
        QDomDocument xml;
        xml.setContent(QStringLiteral("<toast/>"));
        // Puts a toast straight into the schedule, so the test decides identifier and time itself,
        // including a repeated identifier and ones that belong to no alarm.
        auto add = [&](const QString& id, const QTime& at) {
            ScheduledToastNotification t(xml, QDateTime(kSaturday, at));
            t.SetId(id);
            notifier.AddToSchedule(t);
        };
        add(a, QTime(7, 0));
        add("other", QTime(7, 30));
        add(b, QTime(8, 0));
        add(a, QTime(9, 5));   // a snoozed copy shares the alarm's identifier
        add("", QTime(9, 10));
        AlarmOps::AlarmToastOps::StopToastNotifications();
        QCOMPARE(::scheduled(), (QStringList{"other@2026-12-19 07:30:00", "@2026-12-19 09:10:00"}));
    }

    void allAlarmsDisabledHandsOverNothing()
    {
        TestSupport::TempDataDir dir;
        TestSupport::ScopedManualClock clock(QDateTime(kSaturday, QTime(6, 0)));
        addAlarm(QTime(7, 0), "Daily");
        // The alarm itself stays switched on; only the global preference changes, and it has to
        // win.
        G::Prefs->AllAlarmsDisabled = true;
        AlarmOps::AlarmToastOps::StartToastNotifications();
        QCOMPARE(::scheduled(), QStringList{});
    }

    // A test toast is scheduled without an identifier although the alarm has one. Withdrawal goes
    // by alarm identifier, so StopToastNotifications would not take this toast for the alarm's
    // own.
    void testToastShowsAtOnceWithTheDefaultPicture()
    {
        TestSupport::TempDataDir dir;
        Alarm a;
        a.AlarmId = "5";
        a.Title = "Tea & cake";
        a.ImageSrc = "ms-appdata:///local/alarms/5.png";
        a.SoundType = AlarmOps::Models::Enums::AlarmSoundType::CustomMusic;
        a.AlarmSoundFileName = "song.mp3";
        AlarmOps::AlarmToastOps::TestToastNotification(a);
        // The call changes its argument: the default picture replaces the alarm's own in the
        // caller's object, so a caller that still needs the old value has to pass a copy.
        QCOMPARE(a.ImageSrc, QStringLiteral("ms-appx:///Assets/Images/alarm.png"));
        const auto toasts = ToastNotificationManager::CreateToastNotifier().GetScheduledToastNotifications();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first().Id(), QString());
        // Custom music is addressed by file name inside the local alarms folder, in place of a
        // numbered system sound.
        QCOMPARE(toasts.first().Content().documentElement().firstChildElement("audio").attribute("src"),
                 QStringLiteral("ms-appdata:///local/alarms/song.mp3"));
    }
};

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_HandOver.moc"
