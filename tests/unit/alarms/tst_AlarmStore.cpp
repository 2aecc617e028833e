/*
 * Checks how alarms are stored, read back, snoozed, switched and deleted, and how their sound
 * file, schedule text and fade-in step are worked out. Most tests set up a temporary data folder,
 * store alarms through AlarmClockOps and then look at the raw settings record, the mapped alarm or
 * the files on disk. Regular records sit under "RK" plus the id and snoozed copies under "SZ" plus
 * the same id, while pictures and copied music share the Alarms folder. The data folder has to
 * exist before the first alarm is created, and a deletion has to finish before its effect is
 * checked.
 */
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "Platform/AppData.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using AlarmOps::AlarmClockOps;
using AlarmOps::Models::Alarm;
using AlarmOps::Models::C;
using namespace AlarmOps::Models::Enums;
using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {
// The id is not set here: CreateAlarm fills it in on the object it is given. Each call returns a
// fresh value, so a test can change fields without touching another alarm.
Alarm sample()
{
    Alarm a;
    a.IsOn = true;
    a.Title = "Wake up";
    a.Content = "Time to get up";
    a.TimeOfDay = QDateTime(QDate(2017, 3, 7), QTime(6, 30, 0));
    a.SnoozeIntervalInMinutes = 5;
    a.SoundType = AlarmSoundType::BuiltIn;
    a.AlarmSoundFileName = "Morning Chimes.ogg";
    a.ToastSoundId = 3;
    a.AlarmSchedule = "Mon, Wed";
    a.RecurrenceType = AlarmRecurrenceType::Repeating;
    return a;
}

// Reads the raw record and goes round the mapping to Alarm, so a test sees exactly the keys and
// value types that were written.
CompositeValue stored(const QString& key) { return LocalSettings::Current().At(key).GetComposite(); }

// Worked out on each call and not kept, since every test sets up its own data folder.
QString alarmsDir() { return Platform::AppData::LocalFolder() + "/Alarms"; }

// Creates missing parent folders first. A failed QVERIFY in here returns only from this helper;
// the test is marked as failed, but its caller runs on. The file is closed when f goes out of
// scope, so the bytes are on disk on return.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class TestAlarmStore : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function and every data row, so a preference changed by one test,
    // such as the fade-in duration, does not reach the next.
    void init() { G::Prefs = std::make_shared<AlarmOps::Models::Preferences>(); }

    void recordIsWrittenInKeyOrderAndReadsBack()
    {
        TestSupport::TempDataDir dir;
        Alarm a = sample();
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        QVERIFY(!a.AlarmId.isEmpty());
        const CompositeValue c = stored("RK" + a.AlarmId);
        // QStringList compares position by position, so this fixes the order of the fourteen keys
        // as well as their names. A new key or a changed order in the writer fails here.
        QCOMPARE(c.Keys(), (QStringList{"IsOn", "AlarmId", "AlarmTitle", "AlarmContent", "AlarmTime", "SnoozeInterval",
                                        "AlarmSchedule", "AlarmSoundFileName", "AlarmToastSoundId", "AlarmSoundType",
                                        "AlarmRadioStationId", "AlarmMuteOnLight", "AlarmImageSrc", "AlarmRecurrenceType"}));
        // The text is month first with a 24-hour clock: 7 March 2017 becomes 03/07/2017. Enums are
        // stored by name and not by number, as the next two checks show.
        QCOMPARE(c.At("AlarmTime").GetString(), QString("03/07/2017 06:30:00"));
        QCOMPARE(c.At("AlarmSoundType").GetString(), QString("BuiltIn"));
        QCOMPARE(c.At("AlarmRecurrenceType").GetString(), QString("Repeating"));
        // The types are checked too, because a flag or a number stored as text could still read
        // back correctly and hide the change.
        QCOMPARE(c.At("IsOn").GetType(), PropertyValue::Type::Boolean);
        QCOMPARE(c.At("SnoozeInterval").GetType(), PropertyValue::Type::Int32);
        QCOMPARE(c.At("AlarmImageSrc").GetString(), QString("ms-appx:///Assets/Images/alarm.png"));

        const auto back = AlarmClockOps::GetAlarmById(a.AlarmId);
        QVERIFY(back);
        QCOMPARE(back->Title, a.Title);
        QCOMPARE(back->TimeOfDay, a.TimeOfDay);
        QCOMPARE(back->ToastSoundId, 3);
        QCOMPARE(back->AlarmSchedule, QString("Mon, Wed"));
        // Neither display text is among the stored keys; both are derived when the record is read.
        QCOMPARE(back->DisplayTime, QString("06:30"));
        QCOMPARE(back->DisplaySchedule, QString("Mon, Wed"));
    }

    void optionalKeysFallBack()
    {
        TestSupport::TempDataDir dir;
        // Holds eight of the fourteen keys. The six left out are the toast sound, sound type,
        // radio station, mute on light, picture and recurrence, and each must come back with the
        // default checked below.
        CompositeValue c;
        c.Insert("IsOn", PropertyValue::FromBoolean(true));
        c.Insert("AlarmId", PropertyValue::FromString("42"));
        c.Insert("AlarmTitle", PropertyValue::FromString("t"));
        c.Insert("AlarmContent", PropertyValue::FromString("c"));
        c.Insert("AlarmTime", PropertyValue::FromString("12/31/2020 23:59:00"));
        c.Insert("SnoozeInterval", PropertyValue::FromString("7"));   // a number as text converts
        c.Insert("AlarmSchedule", PropertyValue::FromString("Daily"));
        c.Insert("AlarmSoundFileName", PropertyValue::FromString("x.ogg"));
        const auto a = AlarmClockOps::MapCompositeToAlarm(c);
        QVERIFY(a);
        QCOMPARE(a->ToastSoundId, 1);
        QCOMPARE(a->SoundType, AlarmSoundType::BuiltIn);
        QCOMPARE(a->RadioStationId, 0);
        QCOMPARE(a->MuteOnDetectingLight, false);
        QCOMPARE(a->ImageSrc, QString("ms-appx:///Assets/Images/alarm.png"));
        QCOMPARE(a->RecurrenceType, AlarmRecurrenceType::Repeating);
        QCOMPARE(a->SnoozeIntervalInMinutes, 7);
        QCOMPARE(a->DisplaySchedule, QString("Daily"));
    }

    void unreadableRecords_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");   // empty = remove the key
        QTest::newRow("no time") << "AlarmTime" << "";
        // Read month first, this has month 31 and hour 25, so it names no point in time.
        QTest::newRow("bad time") << "AlarmTime" << "31/12/2020 25:00:00";
        QTest::newRow("no title") << "AlarmTitle" << "";
        // Enum names are matched with their case: the writer stores "BuiltIn", and "builtin" is
        // refused and not quietly replaced by a default. A missing sound type is different, as
        // optionalKeysFallBack shows.
        QTest::newRow("bad sound type") << "AlarmSoundType" << "builtin";
        QTest::newRow("bad recurrence") << "AlarmRecurrenceType" << "Weekly";
    }
    void unreadableRecords()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestSupport::TempDataDir dir;
        Alarm a = sample();
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        CompositeValue c = stored("RK" + a.AlarmId);
        if (value.isEmpty()) c.Remove(key);
        else c.Insert(key, PropertyValue::FromString(value));
        // Overwrites the good record under its own key, so the only difference from a readable
        // alarm is the one field of this data row.
        LocalSettings::Current().Insert("RK" + a.AlarmId, PropertyValue::FromComposite(c));
        // A second, intact alarm shows that one unreadable record is left out of the list and does
        // not spoil the reading of the others.
        Alarm ok = sample();
        AlarmClockOps::CreateAlarm(ok, std::nullopt, AlarmType::Regular, false);

        QVERIFY(!AlarmClockOps::GetAlarmById(a.AlarmId));
        const auto all = AlarmClockOps::GetAllRegularAlarms();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().AlarmId, ok.AlarmId);
    }

    // Ids become part of the record key and of the picture's file name, so a repeated id would
    // overwrite another alarm.
    void newIdsAreDecimalAndUnique()
    {
        TestSupport::TempDataDir dir;
        QSet<QString> ids;
        for (int i = 0; i < 50; ++i) {
            Alarm a = sample();
            AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
            QVERIFY(!ids.contains(a.AlarmId));
            ids.insert(a.AlarmId);
            // Accepts 0 or one to eight digits without a leading zero, that is 0 to 99999999. "42"
            // passes, "007" and "-5" do not.
            QVERIFY(QRegularExpression("^(0|[1-9][0-9]{0,7})$").match(a.AlarmId).hasMatch());
        }
        // Counts the records as well as the ids: fewer than 50 would mean that one was overwritten
        // or cannot be read.
        QCOMPARE(AlarmClockOps::GetAllRegularAlarms().size(), 50);
    }

    void snoozingTwiceKeepsOneLaterCopy()
    {
        TestSupport::TempDataDir dir;
        Alarm a = sample();
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        // The copy keeps the id of the regular alarm. Both calls to SnoozeAlarm therefore write to
        // the same "SZ" key, and the second time, 07:10:40, replaces 07:05:40.
        Alarm s = a;
        s.TimeOfDay = QDateTime(QDate(2026, 5, 4), QTime(7, 5, 40));
        AlarmClockOps::SnoozeAlarm(s);
        s.TimeOfDay = QDateTime(QDate(2026, 5, 4), QTime(7, 10, 40));
        AlarmClockOps::SnoozeAlarm(s);
        const auto snoozed = AlarmClockOps::GetSnoozedAlarms();
        QCOMPARE(snoozed.size(), 1);
        QCOMPARE(snoozed.first().AlarmId, a.AlarmId);
        QCOMPARE(snoozed.first().TimeOfDay, QDateTime(QDate(2026, 5, 4), QTime(7, 10, 40)));
        QCOMPARE(snoozed.first().Type, AlarmType::Snoozed);
        QVERIFY(snoozed.first().IsSnoozedAlarm);
        // A snoozed record carries the default picture.
        QCOMPARE(stored("SZ" + a.AlarmId).At("AlarmImageSrc").GetString(), AlarmClockOps::DefaultAlarmImageSrc);
        QVERIFY(AlarmClockOps::GetAlarmById(a.AlarmId));   // the regular record is untouched
    }

    void changeAlarmStateTouchesOnlyIsOn()
    {
        TestSupport::TempDataDir dir;
        Alarm a = sample();
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        // The seconds are changed to 59 in the store only, while the alarm in memory still says
        // 06:30:00. If ChangeAlarmState wrote the whole alarm back, the text would turn into
        // 06:30:00 and the title would change as well, and the last comparison would fail.
        CompositeValue before = stored("RK" + a.AlarmId);
        // an odd, still readable time text must stay byte for byte
        before.Insert("AlarmTime", PropertyValue::FromString("03/07/2017 06:30:59"));
        LocalSettings::Current().Insert("RK" + a.AlarmId, PropertyValue::FromComposite(before));
        Alarm off = a;
        off.IsOn = false;
        off.Title = "changed in memory only";
        AlarmClockOps::ChangeAlarmState(off);
        CompositeValue after = stored("RK" + a.AlarmId);
        QCOMPARE(after.At("IsOn").GetBoolean(), false);
        // Puts back the one value that was meant to change, so that the comparison covers
        // everything else in the record.
        after.Insert("IsOn", PropertyValue::FromBoolean(true));
        QVERIFY(after == before);
    }

    void pictureIsStoredAndDeletedWithTheRegularAlarm()
    {
        TestSupport::TempDataDir dir;
        Alarm a = sample();
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        // The picture is encoded in memory, because CreateAlarm takes the bytes of a PNG file and
        // not an image. The buffer has to be open for writing before the image is saved into it.
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "PNG");
        AlarmClockOps::CreateAlarm(a, png, AlarmType::Regular, false);
        // CreateAlarm sets the picture address on the caller's object too. The address spells the
        // folder in lower case, while the folder on disk is "Alarms", so it cannot be used as a
        // file path as it stands.
        QCOMPARE(a.ImageSrc, "ms-appdata:///local/alarms/" + a.AlarmId + ".png");
        QVERIFY(QFile::exists(alarmsDir() + "/" + a.AlarmId + ".png"));
        QVERIFY(!AlarmClockOps::GetAlarmImage(a.AlarmId, false).isNull());

        // a snoozed copy's deletion leaves the files alone
        Alarm s = a;
        s.TimeOfDay = QDateTime(QDate(2026, 5, 4), QTime(7, 5));
        AlarmClockOps::SnoozeAlarm(s);
        // DeleteAlarm returns a future. Without the wait, the checks below could run before the
        // record and the files have been dealt with.
        AlarmClockOps::DeleteAlarm(s, AlarmType::Snoozed).waitForFinished();
        QVERIFY(!LocalSettings::Current().HasKey("SZ" + a.AlarmId));
        QVERIFY(QFile::exists(alarmsDir() + "/" + a.AlarmId + ".png"));

        AlarmClockOps::DeleteAlarm(a, AlarmType::Regular).waitForFinished();
        QVERIFY(!LocalSettings::Current().HasKey("RK" + a.AlarmId));
        QVERIFY(!QFile::exists(alarmsDir() + "/" + a.AlarmId + ".png"));
        // The second argument decides what a missing picture gives: a null image for false, the
        // default picture for true.
        QVERIFY(AlarmClockOps::GetAlarmImage(a.AlarmId, false).isNull());
        QVERIFY(!AlarmClockOps::GetAlarmImage(a.AlarmId, true).isNull());   // the default picture
    }

    void sharedMusicFileIsKeptUntilTheLastUserGoes()
    {
        TestSupport::TempDataDir dir;
        // Only the presence of the file matters here, nothing plays it, so four bytes will do.
        writeFile(alarmsDir() + "/song.wav", "RIFF");
        Alarm a = sample();
        a.SoundType = AlarmSoundType::CustomMusic;
        a.AlarmSoundFileName = "song.wav";
        // Both alarms name the same file but get their own ids. Deleting the first must leave the
        // file because the second still needs it; deleting the second leaves no user, and the file
        // goes.
        Alarm b = a;
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        AlarmClockOps::CreateAlarm(b, std::nullopt, AlarmType::Regular, false);
        QVERIFY(AlarmClockOps::IsAlarmSoundAssignedToAnyAlarm(a.AlarmId, "song.wav"));
        AlarmClockOps::DeleteAlarm(a, AlarmType::Regular).waitForFinished();
        QVERIFY(QFile::exists(alarmsDir() + "/song.wav"));
        AlarmClockOps::DeleteAlarm(b, AlarmType::Regular).waitForFinished();
        QVERIFY(!QFile::exists(alarmsDir() + "/song.wav"));
        QVERIFY(!AlarmClockOps::IsAlarmSoundAssignedToAnyAlarm(" ", "song.wav"));
        Alarm none = sample();
        none.AlarmSoundFileName.clear();
        // With no file name there is nothing to delete, and the call reports false.
        QVERIFY(!AlarmClockOps::DeleteCustomAlarmSoundFile(none));
    }

    void deletingNeverLeavesTheAlarmsFolder()
    {
        TestSupport::TempDataDir dir;
        writeFile(Platform::AppData::LocalFolder() + "/keep.txt", "x");
        Alarm a = sample();
        a.SoundType = AlarmSoundType::CustomMusic;
        // Seen from the Alarms folder, this leads one level up to keep.txt in the local folder.
        // The alarm can still be created and deleted, but the file outside the folder has to
        // survive.
        a.AlarmSoundFileName = "../keep.txt";
        AlarmClockOps::CreateAlarm(a, std::nullopt, AlarmType::Regular, false);
        AlarmClockOps::DeleteAlarm(a, AlarmType::Regular).waitForFinished();
        QVERIFY(QFile::exists(Platform::AppData::LocalFolder() + "/keep.txt"));
        // The direct call is checked as well, since DeleteAlarm does not hand on whether a file
        // was removed.
        QVERIFY(!AlarmClockOps::DeleteCustomAlarmSoundFile(a));
        QVERIFY(QFile::exists(Platform::AppData::LocalFolder() + "/keep.txt"));
    }

    void failedPictureWriteStoresNoRecord()
    {
        TestSupport::TempDataDir dir;
        // A plain file now has the name of the folder, so the folder cannot be made and the
        // picture cannot be written into it.
        writeFile(alarmsDir(), "a file where the folder should be");
        Alarm a = sample();
        bool threw = false;
        try {
            AlarmClockOps::CreateAlarm(a, QByteArray("png bytes"), AlarmType::Regular, false);
        } catch (const Platform::PlatformError&) {
            threw = true;
        }
        QVERIFY(threw);
        // The error must come before any record is stored; otherwise an alarm would remain that
        // points to a picture that does not exist.
        QVERIFY(AlarmClockOps::GetAllRegularAlarms().isEmpty());
    }

    // Each row must end in a file that can be played: a name that is missing, or that leads out of
    // its folder, falls back to the first built-in sound and never to no sound.
    void soundFileResolution_data()
    {
        QTest::addColumn<int>("soundType");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");   // "first" = the first built-in sound
        QTest::newRow("built-in by name") << int(AlarmSoundType::BuiltIn) << "Soft Pulse.ogg" << "builtin:Soft Pulse.ogg";
        QTest::newRow("missing built-in") << int(AlarmSoundType::BuiltIn) << "nothere.ogg" << "first";
        QTest::newRow("custom copied file") << int(AlarmSoundType::CustomMusic) << "mine.wav" << "local:mine.wav";
        QTest::newRow("radio") << int(AlarmSoundType::Radio) << "" << "first";
        // Would leave the Alarms folder for the local folder above it.
        QTest::newRow("path escape") << int(AlarmSoundType::CustomMusic) << "../settings.sqlite" << "first";
        QTest::newRow("absolute path") << int(AlarmSoundType::BuiltIn) << "/etc/passwd" << "first";
        // Starts like a subfolder, but x/.. cancels out and the next .. leaves AlarmMusic, so it
        // ends at Images/alarm.png under the assets folder. Looking only at the beginning of the
        // name would not catch it.
        QTest::newRow("subfolder") << int(AlarmSoundType::BuiltIn) << "x/../../Images/alarm.png" << "first";
    }
    void soundFileResolution()
    {
        QFETCH(int, soundType);
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        TestSupport::TempDataDir dir;
        writeFile(alarmsDir() + "/mine.wav", "RIFF");
        Alarm a = sample();
        a.SoundType = AlarmSoundType(soundType);
        a.AlarmSoundFileName = fileName;
        const auto file = AlarmClockOps::GetAlarmMusicFile(a);
        QVERIFY(file);
        const QStringList names = AlarmClockOps::GetBuiltInAlarmMusicTrackNames();
        // Also guards names.first() below, which must not be called on an empty list.
        QVERIFY(names.size() >= 3);
        QString want;
        // The prefixes are cut off by length: "builtin:" has 8 characters and "local:" has 6, so
        // "local:mine.wav" becomes mine.wav in the Alarms folder.
        if (expected == "first") want = Platform::AppData::AssetsFolder() + "/AlarmMusic/" + names.first();
        else if (expected.startsWith("builtin:")) want = Platform::AppData::AssetsFolder() + "/AlarmMusic/" + expected.mid(8);
        else want = alarmsDir() + "/" + expected.mid(6);
        // Canonical paths are compared, so a link or a different spelling of the same folder makes
        // no difference.
        QCOMPARE(QFileInfo(*file).canonicalFilePath(), QFileInfo(want).canonicalFilePath());
    }

    void displaySchedule_data()
    {
        QTest::addColumn<QString>("schedule");
        QTest::addColumn<int>("recurrence");
        QTest::addColumn<QString>("expected");
        QTest::newRow("daily") << "Daily" << 0 << "Daily";
        QTest::newRow("empty") << "" << 0 << "Daily";
        // The days come out in week order from Monday, whatever order they are stored in: Sunday
        // is first in the record and last on the screen.
        QTest::newRow("days in week order") << "Sun, Mon, Fri" << 0 << "Mon, Fri, Sun";
        // Text without a known day name gives an empty schedule and not "Daily".
        QTest::newRow("no day") << "xyz" << 0 << "";
    }
    void displaySchedule()
    {
        QFETCH(QString, schedule);
        QFETCH(int, recurrence);
        QFETCH(QString, expected);
        Alarm a = sample();
        a.AlarmSchedule = schedule;
        a.RecurrenceType = AlarmRecurrenceType(recurrence);
        QCOMPARE(AlarmClockOps::GetAlarmDisplaySchedule(a), expected);
    }

    void fadeInIncrementGuardsZero()
    {
        // The increment is one divided by the seconds, so ten seconds give 0.1. For zero seconds
        // that division is avoided and the result is 1.0, the full volume in a single step.
        G::Prefs->AlarmFadeInDuration = 0;
        QCOMPARE(AlarmClockOps::GetAlarmFadeInDurationIncrement(), 1.0);
        G::Prefs->AlarmFadeInDuration = 10;
        QCOMPARE(AlarmClockOps::GetAlarmFadeInDurationIncrement(), 0.1);
    }
};

QTEST_GUILESS_MAIN(TestAlarmStore)
#include "tst_AlarmStore.moc"
