// The alarm editor driven by objectName: defaults, validation, pictures, sounds and storing.
#include "AlarmViewsTestUtil.h"
#include "Platform/LightSensor.h"
#include "Platform/ToastNotifier.h"
#include "Platform/MediaElement.h"
#include "Velmora/Views/SubViews/Modals/AddEditAlarm.h"

#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace AlarmViewsTest;
using Velmora::Views::SubViews::Modals::AddEditAlarm;

namespace {

// The 30 seconds matter: an alarm for 8:00 today is already in the past, and the clock line has a
// visible seconds part.
const QDateTime kNow(QDate(2026, 3, 10), QTime(8, 0, 30));   // a Tuesday

// Opens the editor in the World's host and runs the event loop until its set-up is done. Returns
// null when creation fails or the set-up takes more than ten seconds. An empty id means a new
// alarm; with `calendar` set, `date` gives the day of a one-time alarm.
AddEditAlarm* openEditor(World& w, const QString& id = {}, bool calendar = false, const QDateTime& date = kNow)
{
    auto* editor = AddEditAlarm::Create(w.host.get(), id, calendar, date);
    if (editor && !QTest::qWaitFor([&] { return editor->IsSetupDone(); }, 10000)) return nullptr;
    return editor;
}

// Runs the event loop until the save has finished, so the stored alarms can be checked on the next
// line. Message dialogs do not block it, because World answers them.
bool save(AddEditAlarm* editor) { return QCoro::waitFor(editor->SaveAsync()); }

// Overwrites an existing file and returns its path, or an empty string when it cannot be opened.
// The file is closed when `f` goes out of scope, so the bytes are on disk for the caller.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write(bytes);
    return path;
}

// Needs a live World: its constructor creates the "Alarms" folder below the data root.
QString alarmsFile(const QString& name) { return Platform::AppData::LocalFolder() + QStringLiteral("/Alarms/") + name; }

} // namespace

// Tests that open an editor first build their own World, which gives them fresh data, a manual
// clock, default preferences and an empty dialog record. They then set form elements by
// objectName, save, and check the outcome in three places: the stored alarms, the recorded
// messages and the editor's signals.
class TestAlarmEditor : public QObject {
    Q_OBJECT
private slots:
    void newAlarmDefaults()
    {
        World w(kNow);
        AddEditAlarm* e = openEditor(w);
        QVERIFY(e);
        QCOMPARE(get(e, "TbTitle", "text").toString(), res("LblAddNewAlarmTitle"));
        QCOMPARE(get(e, "TxtTitle", "text").toString(), QStringLiteral("My Alarm"));
        QVERIFY(e->WorkingAlarm().IsOn);
        QVERIFY(get(e, "RbRecurring", "checked").toBool());
        QVERIFY(get(e, "ChkDaily", "checked").toBool());
        // While "Daily" is ticked the single days are locked; Monday stands for them here.
        QVERIFY(!get(e, "ChkMon", "enabled").toBool());
        QVERIFY(get(e, "RepeatingAlarmPanel", "visible").toBool());
        QVERIFY(!get(e, "AlarmCalendarDatePicker", "visible").toBool());
        QVERIFY(get(e, "RbBuiltIn", "checked").toBool());
        QVERIFY(get(e, "BuiltInSoundsPanel", "visible").toBool());
        QVERIFY(!get(e, "CustomSoundPanel", "visible").toBool());
        QVERIFY(!AlarmClockOps::GetBuiltInAlarmMusicTrackNames().isEmpty());
        QCOMPARE(get(e, "CmbBuiltInSoundsList", "currentIndex").toInt(), 0);
        QCOMPARE(get(e, "CmbBuiltInSoundsList", "currentText").toString(), AlarmClockOps::GetBuiltInAlarmMusicTrackNames().first());
        QCOMPARE(e->WorkingAlarm().ToastSoundId, 1);
        // Toast sound 1 is the first entry (when the toast sounds are there).
        QCOMPARE(get(e, "CmbNotificationSoundsList", "currentIndex").toInt(),
                 get(e, "CmbNotificationSoundsList", "count").toInt() > 0 ? 0 : -1);
        QCOMPARE(get(e, "NudSnoozeInterval", "numValue").toInt(), 5);
        QVERIFY(!get(e, "TsAlarmMuteOnLight", "checked").toBool());
        // The switch follows the machine: it is enabled only where a light sensor is found, so the
        // test passes with or without one.
        QCOMPARE(get(e, "TsAlarmMuteOnLight", "enabled").toBool(), Platform::LightSensor::GetDefault() != nullptr);
        QVERIFY(!get(e, "AnTimePicker", "use12Hour").toBool());
        QCOMPARE(get(e, "AnTimePicker", "hour").toInt(), 8);
        // A new alarm is offered a little ahead of the clock: at 8:00:30 the picker shows 8:05. An
        // alarm opened from the calendar starts at the current minute instead, see
        // calendarAlarmForADay.
        QCOMPARE(get(e, "AnTimePicker", "minute").toInt(), 5);
        QCOMPARE(get(e, "BtnPlaySound", "text").toString(), res("BtnPlay"));
        QCOMPARE(get(e, "TbTimeNow", "text").toString(), QStringLiteral("08 :00 :30"));
        // The text is compared right after Advance without waiting, so the one-second tick has to
        // run inside that call.
        w.clock->Advance(1000);
        QCOMPARE(get(e, "TbTimeNow", "text").toString(), QStringLiteral("08 :00 :31"));
    }

    void twelveHourPreference()
    {
        World w(kNow);
        // World has stored the 24-hour form, so both the shared object and the stored copy are
        // changed before the editor opens.
        G::Prefs->Use12HourFormat = true;
        AlarmOps::PreferenceOps::SavePreferences(*G::Prefs);   // the editor reloads the preferences
        AddEditAlarm* e = openEditor(w, {}, false, QDateTime(kNow.date(), QTime(14, 0)));
        QVERIFY(get(e, "AnTimePicker", "use12Hour").toBool());
        w.clock->Advance(1000);   // the next tick uses the preference
        // The line follows the manual clock, not the 14:00 handed to the editor.
        QCOMPARE(get(e, "TbTimeNow", "text").toString(), "08 :00 :31 " + QLocale().amText());
        set(e, "AnTimePicker", "hour", 19);
        set(e, "AnTimePicker", "minute", 45);
        QVERIFY(save(e));
        // The picker's hour stays in 24-hour terms even with the 12-hour display: 19 and 45 are
        // stored as 19:45, not as 7:45.
        QCOMPARE(AlarmClockOps::GetAllRegularAlarms().value(0).TimeOfDay.time(), QTime(19, 45));
    }

    void timeNowLine_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("twelve");
        QTest::addColumn<QString>("text");
        QTest::newRow("24h") << QTime(19, 5, 9) << false << "19 :05 :09";
        // In 12-hour form 19 becomes 19 - 12 = 7, padded to two digits.
        QTest::newRow("12h evening") << QTime(19, 5, 9) << true << "07 :05 :09 " + QLocale().pmText();
        // Hour 0 is shown as 12, the same as noon in the next row, so only the AM or PM text tells
        // the two apart.
        QTest::newRow("12h midnight") << QTime(0, 10, 0) << true << "12 :10 :00 " + QLocale().amText();
        QTest::newRow("12h noon") << QTime(12, 0, 0) << true << "12 :00 :00 " + QLocale().pmText();
    }
    void timeNowLine()
    {
        QFETCH(QTime, time);
        QFETCH(bool, twelve);
        QFETCH(QString, text);
        // FormatTimeNow is static and gets all it needs as arguments, so this test needs neither a
        // World nor an editor.
        QCOMPARE(AddEditAlarm::FormatTimeNow(time, twelve), text);
    }

    // Each failing check shows its message in order; the title only gets its error line.
    void validationMessagesInOrder_data()
    {
        QTest::addColumn<QString>("recurrence");   // "repeat", "past", "nodate", "today-now"
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("source");       // "builtin", "builtin-none", "custom", "radio-none"
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("titleError");
        // The expected titles are read from the resources, so rewording a message does not break
        // the rows.
        const QString date = res("MsgAlarmDateErrorTitle");
        const QString sound = res("MsgNoAlarmSoundTitle");
        const QString station = res("MsgNoAlarmStationTitle");
        QTest::newRow("past date") << "past" << "A" << "builtin" << QStringList{date} << false;
        QTest::newRow("no date") << "nodate" << "A" << "builtin" << QStringList{date} << false;
        // The alarm is for 8:00:00 and the clock stands at 8:00:30, so the alarm time has just
        // passed.
        QTest::newRow("today, time not ahead") << "today-now" << "A" << "builtin" << QStringList{date} << false;
        QTest::newRow("empty title only") << "repeat" << "" << "builtin" << QStringList{} << true;
        QTest::newRow("past date and empty title") << "past" << "" << "builtin" << QStringList{date} << true;
        QTest::newRow("no built-in sound") << "repeat" << "A" << "builtin-none" << QStringList{sound} << false;
        QTest::newRow("no music file") << "repeat" << "A" << "custom" << QStringList{sound} << false;
        QTest::newRow("no station") << "repeat" << "A" << "radio-none" << QStringList{station} << false;
        // A failed check does not end the validation: one save reports the date, marks the title
        // and then reports the sound.
        QTest::newRow("date then sound") << "past" << "" << "custom" << QStringList{date, sound} << true;
    }
    void validationMessagesInOrder()
    {
        QFETCH(QString, recurrence);
        QFETCH(QString, title);
        QFETCH(QString, source);
        QFETCH(QStringList, messages);
        QFETCH(bool, titleError);
        World w(kNow);
        AddEditAlarm* e = openEditor(w);
        QVERIFY(e);
        QSignalSpy saved(e, &AddEditAlarm::SaveButtonClicked);
        // A new alarm starts as repeating, so only the other rows switch to one-time, which swaps
        // the weekday panel for the date picker.
        if (recurrence != "repeat") {
            set(e, "RbOneTime", "checked", true);
            QVERIFY(get(e, "AlarmCalendarDatePicker", "visible").toBool());
            QVERIFY(!get(e, "RepeatingAlarmPanel", "visible").toBool());
            // 9 March is the day before kNow. The arguments are wrapped in QVariant because QML
            // functions with untyped parameters are matched by that type.
            if (recurrence == "past") QMetaObject::invokeMethod(find(e, "AlarmCalendarDatePicker"), "setDate",
                                                                Q_ARG(QVariant, 2026), Q_ARG(QVariant, 3), Q_ARG(QVariant, 9));
            if (recurrence == "nodate") set(e, "AlarmCalendarDatePicker", "hasDate", false);
            // The default of 8:05 would still be ahead of the clock and pass, so the time is put
            // back to 8:00.
            if (recurrence == "today-now") {
                set(e, "AnTimePicker", "hour", 8);
                set(e, "AnTimePicker", "minute", 0);
            }
        }
        set(e, "TxtTitle", "text", title);
        // Index -1 clears the selection of a combo box; the station list below is emptied the same
        // way.
        if (source == "builtin-none") set(e, "CmbBuiltInSoundsList", "currentIndex", -1);
        // Choosing the custom source is enough to fail, as no file has been picked yet.
        if (source == "custom") set(e, "RbCustom", "checked", true);
        if (source == "radio-none") {
            set(e, "RbRadio", "checked", true);
            QVERIFY(get(e, "RadioSoundPanel", "visible").toBool());
            set(e, "CmbRadioStationsList", "currentIndex", -1);
        }
        QVERIFY(!save(e));
        // The whole list is compared, so a missing message, an extra one or a changed order fails
        // the row.
        QCOMPARE(w.messages, messages);
        QCOMPARE(get(e, "TbTitleErrorMsg", "visible").toBool(), titleError);
        // The signal tells listeners that the alarm was saved, so a refused save must not send it.
        QCOMPARE(saved.count(), 0);
        QVERIFY(AlarmClockOps::GetAllRegularAlarms().isEmpty());
        // The input stays.
        QCOMPARE(get(e, "TxtTitle", "text").toString(), title);
    }

    // The title is tested for being empty and is not trimmed: three spaces are accepted and stored
    // as they are. Both saves use the same editor, which shows that it can be used again after a
    // refused save and that the next good save removes the old error line.
    void blankTitlePassesAndErrorLineClears()
    {
        World w(kNow);
        AddEditAlarm* e = openEditor(w);
        set(e, "TxtTitle", "text", QString());
        QVERIFY(!save(e));
        QVERIFY(get(e, "TbTitleErrorMsg", "visible").toBool());
        set(e, "TxtTitle", "text", QStringLiteral("   "));
        QVERIFY(save(e));
        QVERIFY(!get(e, "TbTitleErrorMsg", "visible").toBool());
        QCOMPARE(AlarmClockOps::GetAllRegularAlarms().value(0).Title, QStringLiteral("   "));
    }

    // Saving stores "RK" + id; the minute check of that minute then finds it.
    void savedAlarmRings()
    {
        World w(kNow);
        AddEditAlarm* e = openEditor(w);
        QSignalSpy saved(e, &AddEditAlarm::SaveButtonClicked);
        set(e, "TxtTitle", "text", QStringLiteral("Wake up"));
        set(e, "TxtContent", "text", QStringLiteral("Coffee"));
        set(e, "AnTimePicker", "hour", 8);
        set(e, "AnTimePicker", "minute", 7);
        set(e, "NudSnoozeInterval", "numValue", 0);            // stored as 5
        set(e, "CmbNotificationSoundsList", "currentIndex", -1);  // stored as 1
        // The button starts the save without waiting for it, so the test waits for the signal
        // before it looks at the stored alarm.
        click(e, "BtnSave");
        QTRY_COMPARE(saved.count(), 1);
        const Alarm sent = saved.first().first().value<Alarm>();
        // Read only after the signal, when the save is complete and the alarm has its id.
        const QString id = e->WorkingAlarm().AlarmId;
        QVERIFY(!id.isEmpty());
        QVERIFY(AlarmClockOps::AlarmExists("RK" + id));
        const auto stored = AlarmClockOps::GetAlarmById(id);
        QVERIFY(stored);
        QCOMPARE(stored->Title, QStringLiteral("Wake up"));
        QCOMPARE(stored->Content, QStringLiteral("Coffee"));
        // The seconds are cut off: the editor was opened at 8:00:30, but the stored time is
        // 8:07:00.
        QCOMPARE(stored->TimeOfDay, QDateTime(kNow.date(), QTime(8, 7, 0)));
        QCOMPARE(stored->AlarmSchedule, QStringLiteral("Daily"));
        QCOMPARE(stored->SnoozeIntervalInMinutes, 5);
        QCOMPARE(stored->ToastSoundId, 1);
        QCOMPARE(stored->SoundType, AlarmSoundType::BuiltIn);
        QCOMPARE(stored->AlarmSoundFileName, AlarmClockOps::GetBuiltInAlarmMusicTrackNames().first());
        QCOMPARE(stored->ImageSrc, AlarmClockOps::DefaultAlarmImageSrc);
        QVERIFY(w.messages.isEmpty());
        // The clock still stands at 8:00:30, so the alarm for 8:07 must not be due yet. Without
        // this check a look-up that returned every alarm would pass too.
        QVERIFY(AlarmClockOps::GetAlarmsThisMinute().isEmpty());
        w.clock->AdvanceTo(QDateTime(kNow.date(), QTime(8, 7, 0)));
        const auto due = AlarmClockOps::GetAlarmsThisMinute();
        QCOMPARE(due.size(), 1);
        QCOMPARE(due.first().AlarmId, id);
        Q_UNUSED(sent);
    }

    void scheduleText_data()
    {
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("schedule");
        QTest::newRow("mon wed fri") << QStringList{"ChkMon", "ChkWed", "ChkFri"} << "Mon, Wed, Fri";
        QTest::newRow("weekend") << QStringList{"ChkSat", "ChkSun"} << "Sat, Sun";
        // With no day ticked the alarm would never ring, so the schedule falls back to "Daily".
        QTest::newRow("none") << QStringList{} << "Daily";
        // The boxes are ticked in list order, so "Daily" comes after Tuesday and clears it.
        QTest::newRow("daily wins") << QStringList{"ChkTue", "ChkDaily"} << "Daily";
    }
    void scheduleText()
    {
        QFETCH(QStringList, boxes);
        QFETCH(QString, schedule);
        World w(kNow);
        AddEditAlarm* e = openEditor(w);
        set(e, "ChkDaily", "checked", false);
        // "Daily" is cleared first because the day boxes are locked while it is ticked.
        QVERIFY(get(e, "ChkMon", "enabled").toBool());
        for (const QString& b : boxes) set(e, b, "checked", true);
        QVERIFY(save(e));
        QCOMPARE(AlarmClockOps::GetAllRegularAlarms().value(0).AlarmSchedule, schedule);
        // Only the "daily wins" row gets in here: it alone expects "Daily" and has boxes to tick.
        if (schedule == "Daily" && !boxes.isEmpty()) QVERIFY(!get(e, "ChkTue", "checked").toBool());
    }

    // Editing keeps the id, puts today's date on a repeating alarm, and an emptied message box
    // keeps the old message.
    void editingKeepsIdAndContent()
    {
        World w(kNow);
        Alarm a = storeAlarm("Old", QDateTime(QDate(2025, 1, 1), QTime(6, 30)), true, AlarmRecurrenceType::Repeating,
                             "Mon, Thu");
        // storeAlarm writes an empty message, so the record is read back, given a text and updated
        // under the same id.
        Alarm withContent = *AlarmClockOps::GetAlarmById(a.AlarmId);
        withContent.Content = "Keep me";
        AlarmClockOps::UpdateAlarm(withContent, std::nullopt, AlarmType::Regular);

        AddEditAlarm* e = openEditor(w, a.AlarmId);
        QCOMPARE(get(e, "TbTitle", "text").toString(), res("LblEditAlarmTitle"));
        QCOMPARE(get(e, "TxtTitle", "text").toString(), QStringLiteral("Old"));
        // The stored text "Mon, Thu" is turned back into ticks: those two days are set, while
        // "Daily" and the others stay clear.
        QVERIFY(!get(e, "ChkDaily", "checked").toBool());
        QVERIFY(get(e, "ChkMon", "checked").toBool());
        QVERIFY(get(e, "ChkThu", "checked").toBool());
        QVERIFY(!get(e, "ChkTue", "checked").toBool());
        QCOMPARE(get(e, "AnTimePicker", "hour").toInt(), 6);
        QCOMPARE(get(e, "AnTimePicker", "minute").toInt(), 30);
        set(e, "TxtTitle", "text", QStringLiteral("New"));
        set(e, "TxtContent", "text", QString());
        QVERIFY(save(e));
        const auto all = AlarmClockOps::GetAllRegularAlarms();
        // Still one alarm: the save replaced the record instead of adding one.
        QCOMPARE(all.size(), 1);
        QCOMPARE(all.first().AlarmId, a.AlarmId);
        QCOMPARE(all.first().Title, QStringLiteral("New"));
        QCOMPARE(all.first().Content, QStringLiteral("Keep me"));
        QCOMPARE(all.first().AlarmSchedule, QStringLiteral("Mon, Thu"));
        // 1 January 2025 becomes 10 March 2026, while 6:30 is kept. That time has already passed
        // today, which is allowed because the date check does not stop a repeating alarm.
        QCOMPARE(all.first().TimeOfDay, QDateTime(kNow.date(), QTime(6, 30)));
    }

    void calendarAlarmForADay_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("future day") << QDate(2026, 3, 12) << true;
        // The editor proposes 8:00:00 for today, which lies 30 seconds behind the clock, so the
        // save is refused.
        QTest::newRow("today at the current minute") << kNow.date() << false;
    }
    void calendarAlarmForADay()
    {
        QFETCH(QDate, day);
        QFETCH(bool, accepted);
        World w(kNow);
        // The calendar hands over a day at midnight. The editor keeps the day and takes the hour
        // and minute from the clock, so 12 March 0:00 becomes 12 March 8:00:00.
        AddEditAlarm* e = openEditor(w, {}, true, QDateTime(day, QTime(0, 0)));
        QVERIFY(get(e, "RbOneTime", "checked").toBool());
        QVERIFY(get(e, "AlarmCalendarDatePicker", "visible").toBool());
        QCOMPARE(get(e, "AlarmCalendarDatePicker", "day").toInt(), day.day());
        QCOMPARE(e->WorkingAlarm().TimeOfDay, QDateTime(day, QTime(8, 0, 0)));
        QCOMPARE(save(e), accepted);
        if (accepted) {
            const auto stored = AlarmClockOps::GetAllRegularAlarms();
            QCOMPARE(stored.size(), 1);
            QCOMPARE(stored.first().RecurrenceType, AlarmRecurrenceType::OneTime);
            QCOMPARE(stored.first().TimeOfDay, QDateTime(day, QTime(8, 0, 0)));
        } else {
            QCOMPARE(w.messages, QStringList{res("MsgAlarmDateErrorTitle")});
        }
    }

    void pictureSizeLimit_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("accepted");
        // The limit is 2048 for each side and includes that value. It is not about the area: 2049
        // x 100 has far fewer pixels than 2048 x 2048 and is still refused.
        QTest::newRow("2048 x 2048") << QSize(2048, 2048) << true;
        QTest::newRow("2049 x 100") << QSize(2049, 100) << false;
        QTest::newRow("100 x 2049") << QSize(100, 2049) << false;
    }
    void pictureSizeLimit()
    {
        QFETCH(QSize, size);
        QFETCH(bool, accepted);
        World w(kNow);
        QTemporaryDir dir;
        QImage img(size, QImage::Format_RGB32);
        // The pixels of a new QImage are uninitialised, so they are filled before the picture is
        // saved.
        img.fill(Qt::darkCyan);
        const QString path = dir.filePath("pic.png");
        QVERIFY(img.save(path));
        AddEditAlarm* e = openEditor(w);
        const QUrl before = e->ImageSource();
        // Stands in for the file dialog while it is in scope: it answers with this path and
        // records how it was asked. It has to exist before the editor opens a picker.
        Platform::ScopedFileOpenPickerDouble picker(path);
        QCoro::waitFor(e->SelectPictureAsync());
        QCOMPARE(picker.LastLocation(), Platform::PickerLocationId::PicturesLibrary);
        QCOMPARE(picker.LastViewMode(), Platform::PickerViewMode::Thumbnail);
        QCOMPARE(picker.LastFileTypes(), (QStringList{".jpg", ".jpeg", ".png", ".gif"}));
        if (accepted) {
            QVERIFY(w.messages.isEmpty());
            QVERIFY(e->ImageSource() != before);
            QVERIFY(save(e));
            const QString id = e->WorkingAlarm().AlarmId;
            // The picture is stored under the alarm's id with the extension of the chosen file, so
            // the name can be built only after the save. The comparison below expects a plain
            // copy, byte for byte, not a newly encoded picture.
            QFile stored(alarmsFile(id + ".png"));
            QVERIFY(stored.open(QIODevice::ReadOnly));
            QFile original(path);
            QVERIFY(original.open(QIODevice::ReadOnly));
            QCOMPARE(stored.readAll(), original.readAll());
        } else {
            QCOMPARE(w.messages, QStringList{res("MsgImageSizeErrorTitle")});
            // A refused picture leaves the earlier one in place, and the alarm can still be saved
            // with the default picture.
            QCOMPARE(e->ImageSource(), before);
            QVERIFY(save(e));
            QCOMPARE(AlarmClockOps::GetAllRegularAlarms().value(0).ImageSrc, AlarmClockOps::DefaultAlarmImageSrc);
        }
    }

    void cancelledPickersChangeNothing()
    {
        World w(kNow);
        AddEditAlarm* e = openEditor(w);
        // An empty path is the answer of a user who closes the picker without choosing. The same
        // double serves the music and the picture request.
        Platform::ScopedFileOpenPickerDouble picker{QString()};
        const QUrl before = e->ImageSource();
        set(e, "RbCustom", "checked", true);
        click(e, "BtnChooseSoundFile");
        // The click only starts the request, so the test waits until the picker has been asked.
        QTRY_COMPARE(picker.Calls(), 1);
        QCOMPARE(picker.LastLocation(), Platform::PickerLocationId::MusicLibrary);
        QCOMPARE(picker.LastFileTypes(), QStringList{".mp3"});
        QCOMPARE(get(e, "TbSoundFileName", "text").toString(), res("LblNoAudioFileSelected"));
        QCoro::waitFor(e->SelectPictureAsync());
        QCOMPARE(e->ImageSource(), before);
        // A preview without a file plays nothing and leaves the busy ring off.
        QCoro::waitFor(e->PlaySoundAsync());
        QVERIFY(!get(e, "PlayerBusy", "running").toBool());
        QVERIFY(e->SoundPlayer()->Source().isEmpty());
    }

    // A chosen file is copied into "Alarms"; a different file of the same name never replaces
    // or stands in for the first one.
    void musicFileIsCopiedUnderItsOwnName()
    {
        World w(kNow);
        // Separate folders let three files share the name "song.mp3", so only their bytes can tell
        // them apart.
        QTemporaryDir a, b;
        const QString first = writeFile(a.filePath("song.mp3"), "first song bytes");
        const QString same = writeFile(b.filePath("song.mp3"), "first song bytes");
        QTemporaryDir c;
        const QString different = writeFile(c.filePath("song.mp3"), "a different song");
        Platform::ScopedFileOpenPickerDouble picker;

        // Saves one new alarm with the given music file and returns the file name in its record,
        // or an empty string when the save fails. All calls share one World, so each save meets
        // the files left by the earlier ones.
        auto saveWith = [&](const QString& path) {
            AddEditAlarm* e = openEditor(w);
            set(e, "RbCustom", "checked", true);
            picker.SetAnswer(path);
            QCoro::waitFor(e->ChooseSoundFileAsync());
            const bool ok = save(e);
            // The empty Alarm covers a failed save, where no record is found and the optional has
            // no value to read.
            const QString name = AlarmClockOps::GetAlarmById(e->WorkingAlarm().AlarmId).value_or(Alarm()).AlarmSoundFileName;
            e->deleteLater();
            return ok ? name : QString();
        };
        QCOMPARE(saveWith(first), QStringLiteral("song.mp3"));
        QCOMPARE(saveWith(same), QStringLiteral("song.mp3"));           // same bytes: shared
        QCOMPARE(saveWith(different), QStringLiteral("song (2).mp3"));   // other bytes: own name
        QFile kept(alarmsFile("song.mp3"));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The first alarm still names this file, so its bytes must survive the save of the
        // different song.
        QCOMPARE(kept.readAll(), QByteArray("first song bytes"));
        QFile second(alarmsFile("song (2).mp3"));
        QVERIFY(second.open(QIODevice::ReadOnly));
        QCOMPARE(second.readAll(), QByteArray("a different song"));
        QVERIFY(w.messages.isEmpty());
    }

    void failedCopyKeepsEditorOpen()
    {
        World w(kNow);
        QTemporaryDir a;
        const QString song = writeFile(a.filePath("song.mp3"), "bytes");
        AddEditAlarm* e = openEditor(w);
        QSignalSpy saved(e, &AddEditAlarm::SaveButtonClicked);
        set(e, "RbCustom", "checked", true);
        Platform::ScopedFileOpenPickerDouble picker(song);
        QCoro::waitFor(e->ChooseSoundFileAsync());
        // Choosing a file only shows its name. It is copied during the save, which is why the
        // folder can be broken between the two steps.
        QCOMPARE(get(e, "TbSoundFileName", "text").toString(), QStringLiteral("song.mp3"));
        // "Alarms" cannot take the file: a plain file stands where the folder should be.
        QVERIFY(QDir(Platform::AppData::LocalFolder() + "/Alarms").removeRecursively());
        writeFile(Platform::AppData::LocalFolder() + "/Alarms", "not a folder");
        // A failed copy ends the save with one message, no signal and no stored alarm, so no
        // record names a file that was never copied.
        QVERIFY(!save(e));
        QCOMPARE(w.messages, QStringList{res("MsgAlarmSoundCopyErrorTitle")});
        QCOMPARE(saved.count(), 0);
        QVERIFY(AlarmClockOps::GetAllRegularAlarms().isEmpty());
    }

    // Leaving a copied music file removes it after the record is stored, unless another alarm names it.
    void oldMusicFileRemovedOnlyWhenUnused_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("only user") << false;
        QTest::newRow("shared with another alarm") << true;
    }
    void oldMusicFileRemovedOnlyWhenUnused()
    {
        QFETCH(bool, shared);
        World w(kNow);
        // Put straight into "Alarms", as if an earlier save had copied it there.
        writeFile(alarmsFile("tune.mp3"), "tune");
        Alarm a = storeAlarm("A", kNow.addSecs(3600));
        // storeAlarm creates alarms with a built-in sound, so the record is switched to the music
        // file and updated.
        a.SoundType = AlarmSoundType::CustomMusic;
        a.AlarmSoundFileName = "tune.mp3";
        AlarmClockOps::UpdateAlarm(a, std::nullopt, AlarmType::Regular);
        if (shared) {
            Alarm b = storeAlarm("B", kNow.addSecs(7200));
            b.SoundType = AlarmSoundType::CustomMusic;
            b.AlarmSoundFileName = "tune.mp3";
            AlarmClockOps::UpdateAlarm(b, std::nullopt, AlarmType::Regular);
        }
        AddEditAlarm* e = openEditor(w, a.AlarmId);
        QVERIFY(get(e, "RbCustom", "checked").toBool());
        QCOMPARE(get(e, "TbSoundFileName", "text").toString(), QStringLiteral("tune.mp3"));
        set(e, "RbBuiltIn", "checked", true);
        // Going back to the built-in source selects its first sound, so the save below has a valid
        // one without further input.
        QCOMPARE(get(e, "CmbBuiltInSoundsList", "currentIndex").toInt(), 0);
        QVERIFY(QFile::exists(alarmsFile("tune.mp3")));   // nothing removed before the save
        QVERIFY(save(e));
        QCOMPARE(AlarmClockOps::GetAlarmById(a.AlarmId)->SoundType, AlarmSoundType::BuiltIn);
        // The file is left only in the shared row, where alarm B still names it.
        QCOMPARE(QFile::exists(alarmsFile("tune.mp3")), shared);
    }

    // The preview opens the selected built-in sound, plays it, and a second press stops it.
    void previewPlaysAndStops()
    {
        World w(kNow);
        AddEditAlarm* e = openEditor(w);
        click(e, "BtnPlaySound");
        // The label changes to "Stop" once the sound plays. Opening the media takes time, so the
        // test waits for up to 15 seconds.
        QTRY_COMPARE_WITH_TIMEOUT(get(e, "BtnPlaySound", "text").toString(), res("BtnStop"), 15000);
        QVERIFY(!get(e, "PlayerBusy", "running").toBool());
        QVERIFY(e->SoundPlayer()->IsPlaying());
        QVERIFY(e->SoundPlayer()->Source().toLocalFile().endsWith(AlarmClockOps::GetBuiltInAlarmMusicTrackNames().first()));
        click(e, "BtnPlaySound");
        // Stopping takes effect within the click, so there is no wait here.
        QVERIFY(!e->SoundPlayer()->IsPlaying());
        QCOMPARE(get(e, "BtnPlaySound", "text").toString(), res("BtnPlay"));
        // Changing the source stops a running preview too.
        click(e, "BtnPlaySound");
        // The preview must really be running before the source is changed, or there would be
        // nothing to stop.
        QTRY_VERIFY_WITH_TIMEOUT(e->SoundPlayer()->IsPlaying(), 15000);
        set(e, "RbRadio", "checked", true);
        QVERIFY(!e->SoundPlayer()->IsPlaying());
        QCOMPARE(get(e, "BtnPlaySound", "text").toString(), res("BtnPlay"));
    }

    // The test button shows a toast at once with the fixed texts; nothing of the form is stored.
    void testToastShowsNotification()
    {
        World w(kNow);
        AddEditAlarm* e = openEditor(w);
        QCOMPARE(get(e, "CmbNotificationSoundsList", "count").toInt(), 10);
        set(e, "TxtTitle", "text", QStringLiteral("Not this"));
        set(e, "CmbNotificationSoundsList", "currentIndex", 2);
        click(e, "BtnTestToast");
        // The manual clock has not moved, so a toast shown at once is due at kNow. It is not
        // handed out a second time, so the empty result at the end means that the last press made
        // no new toast.
        const auto shown = Platform::ToastDeliveryStore::TakeDue(kNow.toMSecsSinceEpoch(), 10 * 60000, QStringLiteral("agent"));
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown.first().Xml.contains(QStringLiteral("Alarm Clock Notification")));
        QVERIFY(shown.first().Xml.contains(QStringLiteral("This is a test alarm notification")));
        QVERIFY(!shown.first().Xml.contains(QStringLiteral("Not this")));
        QVERIFY(AlarmClockOps::GetAllRegularAlarms().isEmpty());
        // Without a toast sound chosen the button does nothing.
        set(e, "CmbNotificationSoundsList", "currentIndex", -1);
        click(e, "BtnTestToast");
        QVERIFY(Platform::ToastDeliveryStore::TakeDue(kNow.toMSecsSinceEpoch(), 10 * 60000, QStringLiteral("agent")).isEmpty());
    }

    void missingAlarmGivesMessage()
    {
        World w(kNow);
        // Calls Create directly: with an unknown id the set-up is never completed, and openEditor
        // would return null after its ten seconds.
        auto* e = AddEditAlarm::Create(w.host.get(), "4242", false, kNow);
        QVERIFY(e);
        // The spy is attached after Create, so the look-up has to fail later, in the event loop,
        // for the signal to be seen.
        QSignalSpy cancelled(e, &AddEditAlarm::CancelButtonClicked);
        QTRY_COMPARE(cancelled.count(), 1);
        QCOMPARE(w.messages, QStringList{res("MsgAlarmNotFoundTitle")});
        QVERIFY(!e->IsSetupDone());
        // Without a finished set-up there is no alarm to save, so SaveAsync refuses and returns
        // false.
        QVERIFY(!QCoro::waitFor(e->SaveAsync()));
        QVERIFY(AlarmClockOps::GetAllRegularAlarms().isEmpty());
    }

    void cancelStoresNothing()
    {
        World w(kNow);
        AddEditAlarm* e = openEditor(w);
        QSignalSpy cancelled(e, &AddEditAlarm::CancelButtonClicked);
        click(e, "BtnCancel");
        // Cancelling is answered within the click, so the signal is counted without waiting.
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(AlarmClockOps::GetAllRegularAlarms().isEmpty());
    }
};

// Unlike the guiless variant this creates a GUI application, which the window and the QML elements
// of World need.
QTEST_MAIN(TestAlarmEditor)
#include "tst_AlarmEditor.moc"
