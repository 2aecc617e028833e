/*
 * Keeps the alarms in the settings container and answers which of them are on, due, past or next.
 * Nearly all list queries go through scan, which reads the stored records, turns them into alarms
 * with display texts and reuses earlier results while the store is unchanged; the query methods
 * then filter and sort copies of that list. Saving, snoozing and deleting go to the store under a
 * key made of the alarm's id and type, and pictures and music files follow the record. Due times
 * are worked out by the alarm core from instants, and the ledger tells what has already rung.
 */
#include "AlarmOps/AlarmClockOps.h"
#include "AlarmOps/G.h"
#include "AlarmOps/Models/C.h"
#include "AlarmOps/Models/Preferences.h"
#include "Helpers/FileManager.h"
#include "Helpers/Utility.h"
#include "Platform/AppData.h"
#include "Platform/Clock.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"
#include "Platform/ResourceLoader.h"
#include "Platform/DateTimeFormatter.h"
#include "Notifications/ToastManager.h"
#include "Platform/Log.h"
#include "Platform/OccurrenceLedger.h"
#include "AlarmCore/AlarmTime.h"
#include "AlarmCore/Record.h"
#include "AlarmCore/Toasts.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
#include <QSet>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

namespace AlarmOps {

using Models::Alarm;
using Models::C;
using Models::EnumName;
using Models::TryParseEnum;
using Models::Enums::AlarmRecurrenceType;
using Models::Enums::AlarmSoundType;
using Models::Enums::AlarmType;
using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {

LocalSettings& settings() { return LocalSettings::Current(); }
QDateTime now() { return Platform::Clock::Current().Now(); }

// Without loaded preferences the 24-hour form is used.
bool use12Hour() { return G::Prefs && G::Prefs->Use12HourFormat; }


QString longDate(const QDateTime& t)
{
    static const Platform::DateTimeFormatter f(C::FullDateFormat);
    return f.Format(t);
}

QString oneTimeDate(const QDateTime& t)
{
    static const Platform::DateTimeFormatter f(C::OneTimeAlarmDateDisplayFormat);
    return f.Format(t);
}

qint64 nowUtcMs() { return now().toMSecsSinceEpoch(); }

// The wall fields of a record read into an alarm, with its display texts.
Alarm toAlarm(const AlarmCore::Record& r)
{
    // The record holds no alarm type, so Type and IsSnoozedAlarm are left at their defaults here;
    // a caller that knows the type sets both afterwards, as scan and GetAlarmsDueSince do.
    Alarm a;
    // Assigns only the record part of the alarm; the display fields are filled in below from it.
    static_cast<AlarmCore::Record&>(a) = r;
    a.DisplayTime = Helpers::Utility::ConvertDateTimeToHHMMTime(a.TimeOfDay, use12Hour());
    a.DisplaySchedule = AlarmClockOps::GetAlarmDisplaySchedule(a);
    return a;
}

// Goes the other way, for the planner, which works on stored records. The key is rebuilt from the
// id and Type, so Type must be right; Text stays empty because nothing was read from the store.
AlarmCore::StoredRecord toStored(const Alarm& a)
{
    return AlarmCore::StoredRecord{AlarmClockOps::GetAlarmStorageKey(a.AlarmId, a.Type), a.Type, a, QString()};
}

// The date plays no part: 07:30 gives 27000000 on whatever day.
int timeOfDayMs(const Alarm& a) { return a.TimeOfDay.time().msecsSinceStartOfDay(); }

void sortByTimeOfDay(QList<Alarm>& list)
{
    // Stable, so alarms with equal times keep the order of the scan, regular ones before snoozed
    // copies.
    std::stable_sort(list.begin(), list.end(), [](const Alarm& a, const Alarm& b) { return timeOfDayMs(a) < timeOfDayMs(b); });
}

// Alarms with their display texts by key, reused while the stored text (and the 12-hour flag
// the display time depends on) is unchanged. Every scan still reads the container.
struct CachedAlarm {
    QString text;
    bool use12 = false;
    Alarm alarm;
};
// One mutex guards both the alarm cache and the memos in scan; neither may be touched without it.
QMutex& cacheMutex()
{
    static QMutex m;
    return m;
}
QHash<QString, CachedAlarm>& cache()
{
    static QHash<QString, CachedAlarm> c;
    return c;
}

// Every readable alarm under keys containing "RK" (regular) and/or "SZ" (snoozed), store order;
// regular alarms first, then snoozed copies. Records that do not read are left out.
// The alarms made of the last list of each kind of scan: the store answers the same list while
// it is unchanged. The list is held, so its storage cannot be reused by another one meanwhile.
struct ScanMemo {
    QList<AlarmCore::StoredRecord> records;
    bool use12 = false;
    QList<Alarm> alarms;
};

QList<Alarm> scan(bool regular, bool snoozed, bool onlyOn = false)
{
    // The store is read before the mutex is taken, so a slow read does not hold up other threads
    // at the cache.
    const QList<AlarmCore::StoredRecord> records = AlarmCore::ReadStoredRecords(regular, snoozed);
    const bool twelve = use12Hour();
    QMutexLocker lock(&cacheMutex());
    static ScanMemo memos[8];
    // One slot for each combination of the three flags: active regular alarms use 1 + 4 = slot 5,
    // a full scan of both kinds uses 1 + 2 = slot 3.
    ScanMemo& memo = memos[(regular ? 1 : 0) | (snoozed ? 2 : 0) | (onlyOn ? 4 : 0)];
    // The same data address and size mean the very same shared list, found without comparing
    // records. Empty lists are left out because unrelated ones can share an address; rebuilding
    // from them costs nothing.
    if (!records.isEmpty() && memo.records.constData() == records.constData() && memo.records.size() == records.size()
        && memo.use12 == twelve)
        return memo.alarms;
    QList<Alarm> result;
    result.reserve(records.size());
    QHash<QString, CachedAlarm>& c = cache();
    // A scan of both kinds sees every record: the alarms of records no longer stored go.
    if (regular && snoozed && c.size() > records.size()) {
        QSet<QString> keys;
        keys.reserve(records.size());
        for (const AlarmCore::StoredRecord& r : records) keys.insert(r.Key);
        c.removeIf([&](QHash<QString, CachedAlarm>::iterator it) { return !keys.contains(it.key()); });
    }
    for (const AlarmCore::StoredRecord& r : records) {
        // Only regular alarms are filtered by IsOn; a snoozed copy passes whatever its flag says.
        if (r.Type == AlarmType::Regular && onlyOn && !r.Alarm.IsOn) continue;
        auto it = c.find(r.Key);
        // The record's text is shared with the cached one while it is unchanged: equal data, no compare.
        const bool same = it != c.end() && it->use12 == twelve && (it->text.constData() == r.Text.constData() || it->text == r.Text);
        // A changed 12-hour setting also rebuilds the entry, because DisplayTime was formatted
        // with the old one.
        if (!same) it = c.insert(r.Key, CachedAlarm{r.Text, twelve, toAlarm(r.Alarm)});
        // Type and flag are set on a copy, so the cached alarm stays as toAlarm made it.
        Alarm a = it->alarm;
        a.Type = r.Type;
        a.IsSnoozedAlarm = r.Type == AlarmType::Snoozed;
        result.append(a);
    }
    // Stored last, with the records themselves, so the next call can recognise the same list by
    // its address.
    memo = ScanMemo{records, twelve, result};
    return result;
}

void ensureAlarmsFolder()
{
    QDir().mkpath(Platform::AppData::LocalFolder() + QLatin1Char('/') + C::AlarmsFolder);
}

QString builtInMusicFolder() { return Platform::AppData::AssetsFolder() + QStringLiteral("/AlarmMusic"); }

} // namespace

QString AlarmClockOps::FormatAlarmTime(const QDateTime& t) { return AlarmCore::FormatAlarmTime(t); }

std::optional<QDateTime> AlarmClockOps::ParseAlarmTime(const QString& text) { return AlarmCore::ParseAlarmTime(text); }

QString AlarmClockOps::GetAlarmStorageKey(const QString& id, AlarmType type)
{
    return AlarmCore::StorageKey(id, type);
}

bool AlarmClockOps::AlarmExists(const QString& alarmKey) { return settings().HasKey(alarmKey); }

void AlarmClockOps::SaveAlarmComposite(const Alarm& alarm, const QString& alarmKey, bool isNewAlarm)
{
    AlarmCore::StoreRecord(alarmKey, alarm, isNewAlarm);
}

std::optional<Alarm> AlarmClockOps::MapCompositeToAlarm(const CompositeValue& alarmComposite)
{
    const auto r = AlarmCore::ReadRecord(alarmComposite);
    if (!r) return std::nullopt;
    return toAlarm(*r);
}

// The text shown for the days of an alarm: the full date for a one-time alarm, the daily label for
// an empty or "Daily" schedule, otherwise the day names. They come out Monday first whatever the
// stored order, so "Fri,Mon" is shown as Monday, then Friday.
QString AlarmClockOps::GetAlarmDisplaySchedule(const Alarm& alarm)
{
    if (alarm.RecurrenceType == AlarmRecurrenceType::OneTime) return longDate(alarm.TimeOfDay);
    auto& res = G::ResLoader();
    if (alarm.AlarmSchedule.isEmpty() || alarm.AlarmSchedule.contains(QStringLiteral("Daily")))
        return res.GetString(QStringLiteral("LblDayDaily"));
    static const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    QStringList out;
    for (const char* d : days) {
        const QString day = QString::fromLatin1(d);
        if (alarm.AlarmSchedule.contains(day)) out.append(res.GetString(QStringLiteral("LblDay") + day));
    }
    return out.join(QStringLiteral(", "));
}

void AlarmClockOps::CreateAlarm(Alarm& alarm, const std::optional<QByteArray>& imageBytes, AlarmType type, bool createSnoozedAlarm)
{
    QString key;
    if (createSnoozedAlarm) {
        key = GetAlarmStorageKey(alarm.AlarmId, type);
    } else {
        QString id;
        // Draws whole numbers from 0 to 99999999 until one has no record under this type's key. A
        // draw of 0.5 gives the id 50000000; small ids are not padded with zeros.
        do {
            const double r = QRandomGenerator::global()->generateDouble();
            id = QString::number(qint64(std::floor(r * 100000000.0)));
            key = GetAlarmStorageKey(id, type);
        } while (AlarmExists(key));
        alarm.AlarmId = id;
    }
    // Has to come before the record is written, because it sets the ImageSrc that the record
    // stores.
    alarm.ImageSrc = SaveAlarmImageAndGetImageSrc(alarm.AlarmId, imageBytes);
    SaveAlarmComposite(alarm, key, true);
}

// The record is written as given, ImageSrc included, so the caller sets that to match a new
// picture. Without imagebytes the picture file is left as it is.
void AlarmClockOps::UpdateAlarm(const Alarm& alarm, const std::optional<QByteArray>& imagebytes, AlarmType type)
{
    SaveAlarmComposite(alarm, GetAlarmStorageKey(alarm.AlarmId, type), false);
    if (imagebytes) {
        DeleteAlarmImageFile(alarm.AlarmId);
        ensureAlarmsFolder();
        Helpers::FileManager::CreateFileAsync(C::AlarmsFolder, QString(), GetCustomAlarmImageFileNameWithExtn(alarm.AlarmId), *imagebytes);
    }
}

QFuture<void> AlarmClockOps::DeleteAlarm(const Alarm& alarm, AlarmType type)
{
    const QString key = GetAlarmStorageKey(alarm.AlarmId, type);
    if (settings().HasKey(key)) settings().Remove(key);
    // Toasts go by the bare id, which a regular alarm and its snoozed copy share, so deleting
    // either one withdraws the toasts of both.
    Notifications::ToastManager::DeleteScheduledToastNotification(alarm.AlarmId);
    // The picture and music file belong to the regular alarm of the same id, which may still need
    // them; removing a snoozed copy ends here.
    if (type == AlarmType::Snoozed) return QtFuture::makeReadyFuture();
    // Whether another alarm still uses the music file is read here; the pool only touches files.
    const bool deletePicture = alarm.ImageSrc != DefaultAlarmImageSrc;
    // The search for other users of the file comes last in the condition, as it scans the store;
    // it runs only for custom music with a file name.
    const bool deleteSound = alarm.SoundType == AlarmSoundType::CustomMusic && !alarm.AlarmSoundFileName.isEmpty()
                             && !IsAlarmSoundAssignedToAnyAlarm(alarm.AlarmId, alarm.AlarmSoundFileName);
    const QString id = alarm.AlarmId;
    const QString sound = alarm.AlarmSoundFileName;
    // Captures by value: the task may run after the caller's alarm is gone, so it works on the
    // copied id and file name.
    return QtConcurrent::run([=] {
        if (deletePicture) DeleteAlarmImageFile(id);
        if (deleteSound) {
            Platform::Log::Guard(Platform::Log::Alarm(), "Deleting an alarm's music file",
                                 [&] { Helpers::FileManager::DeleteFileAsync(C::AlarmsFolder, QString(), sound); });
        }
    });
}

void AlarmClockOps::SnoozeAlarm(Alarm& alarm)
{
    // Removes an earlier copy and the pending toasts first. For a snoozed copy the deletion starts
    // no background work, so nothing can still be running when the new record is written under the
    // same key.
    DeleteAlarm(alarm, AlarmType::Snoozed);
    alarm.Type = AlarmType::Snoozed;
    // The last argument keeps the alarm's own id; a newly drawn one would cut the copy's link to
    // its regular alarm.
    CreateAlarm(alarm, std::nullopt, AlarmType::Snoozed, true);
}

// Changes only the on/off value inside the stored composite. The other stored fields stay as they
// are, even if the caller's alarm holds older or unsaved values. When the record is absent,
// unreadable or not a composite, nothing is written.
void AlarmClockOps::ChangeAlarmState(const Alarm& alarm)
{
    const QString key = GetAlarmStorageKey(alarm.AlarmId, AlarmType::Regular);
    std::optional<PropertyValue> v;
    try {
        v = settings().Lookup(key);
    } catch (const Platform::FormatError& e) {
        qCWarning(Platform::Log::Alarm(), "Alarm record %s cannot be read: %s", qPrintable(key), e.what());
        return;
    }
    if (!v || v->GetType() != PropertyValue::Type::Composite) return;
    CompositeValue c = v->GetComposite();
    c.Insert(C::AlarmIsOnKey, PropertyValue::FromBoolean(alarm.IsOn));
    settings().Insert(key, PropertyValue::FromComposite(c));
}

// Looks only under the regular key, so an id that has just a snoozed copy gives none.
std::optional<Alarm> AlarmClockOps::GetAlarmById(const QString& alarmId)
{
    const auto r = AlarmCore::ReadStoredRecord(GetAlarmStorageKey(alarmId, AlarmType::Regular));
    if (!r) return std::nullopt;
    return toAlarm(*r);
}

// ---- pictures ----

QString AlarmClockOps::GetCustomAlarmImageFileNameWithPath(const QString& alarmId)
{
    return QStringLiteral("ms-appdata:///local/alarms/") + alarmId + QStringLiteral(".png");
}

QString AlarmClockOps::SaveAlarmImageAndGetImageSrc(const QString& alarmId, const std::optional<QByteArray>& imageBytes)
{
    // Only a missing value selects the default picture; a present but empty array still goes on to
    // be written as a file.
    if (!imageBytes) return DefaultAlarmImageSrc;
    ensureAlarmsFolder();
    Helpers::FileManager::CreateFileAsync(C::AlarmsFolder, QString(), GetCustomAlarmImageFileNameWithExtn(alarmId), *imageBytes);
    return GetCustomAlarmImageFileNameWithPath(alarmId);
}

// A missing file and one that does not decode to an image end the same way: the default picture if
// asked for, else a null image.
QImage AlarmClockOps::GetAlarmImage(const QString& alarmId, bool getDefaultImage)
{
    try {
        QImage img = Helpers::FileManager::GetImageFileAsync(C::AlarmsFolder, QString(), GetCustomAlarmImageFileNameWithExtn(alarmId));
        if (!img.isNull()) return img;
    } catch (const Platform::PlatformError& e) {
        // Logged at debug level only, since an alarm without its own picture is an ordinary case.
        qCDebug(Platform::Log::Alarm(), "No picture for alarm %s: %s", qPrintable(alarmId), e.what());
    }
    if (!getDefaultImage) return QImage();
    if (const auto path = Platform::AppUri::ToLocalPath(DefaultAlarmImageSrc)) return QImage(*path);
    return QImage();
}

void AlarmClockOps::DeleteAlarmImageFile(const QString& alarmId)
{
    Platform::Log::Guard(Platform::Log::Alarm(), "Deleting an alarm picture", [&] {
        Helpers::FileManager::DeleteFileAsync(C::AlarmsFolder, QString(), GetCustomAlarmImageFileNameWithExtn(alarmId));
    });
}

// ---- sounds ----

bool AlarmClockOps::DeleteCustomAlarmSoundFile(const Alarm& alarm)
{
    if (alarm.AlarmSoundFileName.isEmpty()) return false;
    if (IsAlarmSoundAssignedToAnyAlarm(alarm.AlarmId, alarm.AlarmSoundFileName)) return false;
    return Platform::Log::Guard(Platform::Log::Alarm(), "Deleting an alarm's music file", [&] {
        Helpers::FileManager::DeleteFileAsync(C::AlarmsFolder, QString(), alarm.AlarmSoundFileName);
    });
}

bool AlarmClockOps::IsAlarmSoundAssignedToAnyAlarm(const QString& excludedAlarmId, const QString& alarmSoundFilename)
{
    if (excludedAlarmId.trimmed().isEmpty() || alarmSoundFilename.trimmed().isEmpty()) return false;
    // Alarms that are switched off count too, since they may be turned on again and need the file.
    // Only the file name is compared, not the sound type.
    for (const Alarm& a : GetAllRegularAlarms()) {
        if (a.AlarmId != excludedAlarmId && a.AlarmSoundFileName == alarmSoundFilename) return true;
    }
    return false;
}

QStringList AlarmClockOps::GetBuiltInAlarmMusicTrackNames()
{
    // Sorted by name, so the first track, used as the fallback sound, stays the same between calls
    // while the folder does.
    return QDir(builtInMusicFolder()).entryList(QDir::Files, QDir::Name);
}

QString AlarmClockOps::GetBuiltInAlarmMusicTrack(const QString& filename)
{
    // Checked before the name becomes part of a path, so that it cannot lead out of the music
    // folder.
    if (!Platform::IsSafeFileName(filename)) throw Platform::AccessDeniedError(QStringLiteral("Not a plain file name"));
    const QString path = builtInMusicFolder() + QLatin1Char('/') + filename;
    if (!QFileInfo(path).isFile()) throw Platform::NotFoundError(QStringLiteral("No built-in sound ") + filename);
    return path;
}

QString AlarmClockOps::GetCustomAlarmMusicFile(const QString& filename)
{
    return Helpers::FileManager::GetFileAsync(C::AlarmsFolder, QString(), filename).Path;
}

std::optional<QString> AlarmClockOps::GetFirstBuiltInAlarmMusicTrack()
{
    const QStringList names = GetBuiltInAlarmMusicTrackNames();
    if (names.isEmpty()) return std::nullopt;
    return builtInMusicFolder() + QLatin1Char('/') + names.first();
}

std::optional<QString> AlarmClockOps::GetAlarmSoundFileNameWithPath(const Alarm& alarm) { return AlarmCore::SoundUri(alarm); }

// Falls back to the first built-in track in three cases: the alarm has no sound URI (radio, for
// instance), the URI has no local path, or the file is not there. None is answered only when there
// are no built-in tracks either.
std::optional<QString> AlarmClockOps::GetAlarmMusicFile(const Alarm& alarm)
{
    if (const auto uri = GetAlarmSoundFileNameWithPath(alarm)) {
        if (const auto path = Platform::AppUri::ToLocalPath(*uri); path && QFileInfo(*path).isFile()) return *path;
    }
    return GetFirstBuiltInAlarmMusicTrack();
}

// ---- queries ----

QList<Alarm> AlarmClockOps::GetActiveRegularAlarms() { return scan(true, false, true); }
QList<Alarm> AlarmClockOps::GetAllRegularAlarms() { return scan(true, false); }
QList<Alarm> AlarmClockOps::GetSnoozedAlarms() { return scan(false, true); }

QList<Alarm> AlarmClockOps::GetAllAlarms()
{
    QList<Alarm> all = scan(true, true);
    sortByTimeOfDay(all);
    return all;
}

// Compares times of day only; a caller that cares about the date has to check it first, as
// IsAlarmDateAndTimeInFuture does.
bool AlarmClockOps::IsAlarmTimeInPast(const QDateTime& time) { return AlarmCore::IsTimeInPast(time.time(), now().time()); }

bool AlarmClockOps::IsAlarmTimeNow(const Alarm& alarm) { return AlarmCore::IsTimeThisMinute(alarm.TimeOfDay.time(), now().time()); }

// By the instant the copy rings (a wall time in the gap rings at the first minute after it).
bool AlarmClockOps::IsSnoozedAlarmDueNow(const Alarm& alarm)
{
    const qint64 n = nowUtcMs();
    // Whole minutes since the epoch are compared, so seconds do not matter: 90000 and 119999 ms
    // both give minute 1.
    return AlarmCore::SnoozeDueUtcMs(alarm, n) / 60000 == n / 60000;
}

// By the instant, so that a copy snoozed into the hour repeated in autumn is not taken for past.
bool AlarmClockOps::IsSnoozedAlarmStale(const Alarm& alarm)
{
    const qint64 n = nowUtcMs();
    // Strictly less, so a copy is not stale at any moment of the minute in which it is due.
    return AlarmCore::SnoozeDueUtcMs(alarm, n) / 60000 < n / 60000;
}

bool AlarmClockOps::IsAlarmDayToday(const Alarm& alarm) { return AlarmCore::IsAlarmDayOn(alarm, now().date()); }

bool AlarmClockOps::IsAlarmDateAndTimeInFuture(const Alarm& alarm)
{
    if (alarm.RecurrenceType == AlarmRecurrenceType::OneTime) {
        const QDate today = now().date();
        const QDate d = alarm.TimeOfDay.date();
        // A later date is enough; the time of day decides only when the date is today.
        return d > today || (d == today && !IsAlarmTimeInPast(alarm.TimeOfDay));
    }
    // A repeating alarm comes round again each week, so having a schedule at all puts it in the
    // future.
    return !alarm.AlarmSchedule.isEmpty();
}

// Today at the alarm's hour and minute; inside a spring-forward gap the first minute after it.
QDateTime AlarmClockOps::GetTodaysAlarmTime(const Alarm& alarm)
{
    const QTime t = alarm.TimeOfDay.time();
    return QDateTime::fromMSecsSinceEpoch(AlarmCore::ResolveWallTimeUtcMs(now().date(), QTime(t.hour(), t.minute(), 0)));
}

// Regular alarms must be switched on and pass the chosen filter; snoozed copies, when asked for,
// are added without a date check. getOnlyTodaysAlarms wins if both filters are set, and with
// neither all active regular alarms are returned.
QList<Alarm> AlarmClockOps::GetNextActiveAlarms(bool getSnoozedAlarms, bool getOnlyTodaysAlarms, bool getAlarmsWithDateTimeInFuture)
{
    const QList<Alarm> all = scan(true, getSnoozedAlarms, true);
    QList<Alarm> result;
    for (const Alarm& a : all) {
        if (a.Type == AlarmType::Snoozed) {
            result.append(a);
        } else if (getOnlyTodaysAlarms) {
            if (IsAlarmDayToday(a) && !IsAlarmTimeInPast(a.TimeOfDay)) result.append(a);
        } else if (getAlarmsWithDateTimeInFuture) {
            if (IsAlarmDateAndTimeInFuture(a)) result.append(a);
        } else {
            result.append(a);
        }
    }
    return result;
}

// Tries what is still to ring today, earliest time first, and only if that finds nothing looks at
// all future alarms by date.
std::optional<Alarm> AlarmClockOps::GetNextAlarmForDisplay(bool getSnoozedAlarm)
{
    QList<Alarm> list = GetNextActiveAlarms(getSnoozedAlarm, true, false);
    if (!list.isEmpty()) {
        sortByTimeOfDay(list);
        return list.first();
    }
    list = GetNextActiveAlarms(getSnoozedAlarm, false, true);
    if (!list.isEmpty()) {
        // Only dates are compared here; alarms of the same date keep the order of the scan.
        std::stable_sort(list.begin(), list.end(), [](const Alarm& a, const Alarm& b) { return a.TimeOfDay.date() < b.TimeOfDay.date(); });
        return list.first();
    }
    return std::nullopt;
}

QList<Alarm> AlarmClockOps::GetAlarmsThisMinute()
{
    QList<Alarm> due;
    for (const Alarm& a : GetNextActiveAlarms(true, true, false)) {
        // Regular alarms were already limited to today by the query, so hour and minute are
        // enough. Snoozed copies were not, so they are checked by their full instant.
        if (a.Type == AlarmType::Snoozed ? IsSnoozedAlarmDueNow(a) : IsAlarmTimeNow(a)) due.append(a);
    }
    sortByTimeOfDay(due);
    return due;
}

QList<Alarm> AlarmClockOps::GetAlarmsDueSince(const QDateTime& lastCheck)
{
    const qint64 n = nowUtcMs();
    const qint64 thisMinute = n - n % 60000;
    // Exclusive: the end of the minute last checked; at most MaxCatchUpMinutes back.
    qint64 from = thisMinute - 1;
    if (lastCheck.isValid()) {
        const qint64 last = lastCheck.toMSecsSinceEpoch();
        // If the last check was at 10:02:40 and it is now 10:05:20, from moves from 10:04:59.999
        // back to 10:02:59.999, and minutes 10:03 to 10:05 are covered. A last check within the
        // current minute leaves from unchanged; that minute is looked at again and the ledger
        // sorts out what has rung.
        from = std::min(from, last - last % 60000 + 59999);
    }
    // Applied last, so the limit holds however old lastCheck is. The extra millisecond keeps an
    // occurrence exactly MaxCatchUpMinutes late, as the bound is exclusive.
    from = std::max(from, n - qint64(MaxCatchUpMinutes) * 60000 - 1);
    QList<AlarmCore::StoredRecord> records;
    // No filter by today here: at 00:00 it would drop an alarm due at 23:59 the day before that a
    // late tick still has to ring.
    for (const Alarm& a : GetNextActiveAlarms(true, false, false)) records.append(toStored(a));
    QList<Alarm> due;
    for (const AlarmCore::PlannedOccurrence& p : AlarmCore::OccurrencesDueBetween(records, from, n, n)) {
        bool rung = false;
        // An unreadable ledger rings rather than stays silent.
        Platform::Log::Guard(Platform::Log::Alarm(), "Reading the ledger", [&] { rung = Platform::OccurrenceLedger::WasRung(p.Occurrence); });
        if (rung) continue;
        Alarm a = toAlarm(p.Source.Alarm);
        a.Type = p.Source.Type;
        a.IsSnoozedAlarm = a.Type == AlarmType::Snoozed;
        due.append(a);
    }
    return due;
}

// The alarm's Type must be set correctly, because it decides the key, and so whether the regular
// alarm or its snoozed copy is looked up in the plan.
std::optional<Platform::Occurrence> AlarmClockOps::GetRingingOccurrence(const Alarm& alarm)
{
    const auto p = AlarmCore::LatestOccurrence(toStored(alarm), nowUtcMs());
    if (!p) return std::nullopt;
    return p->Occurrence;
}

void AlarmClockOps::DeleteStaleSnoozedAlarms()
{
    // The loop runs over a list of its own, so deleting records on the way does not disturb it.
    for (const Alarm& a : GetSnoozedAlarms()) {
        if (IsSnoozedAlarmStale(a)) DeleteAlarm(a, AlarmType::Snoozed);
    }
}

QList<Alarm> AlarmClockOps::GetOneTimeAlarmsForDate(const QDateTime& selectedDateTime)
{
    QList<Alarm> out;
    // Matches by date alone: alarms that are switched off, or whose time has passed, are included.
    for (const Alarm& a : GetAllRegularAlarms())
        if (a.RecurrenceType == AlarmRecurrenceType::OneTime && a.TimeOfDay.date() == selectedDateTime.date()) out.append(a);
    return out;
}

QList<Alarm> AlarmClockOps::GetAllFutureOneTimeAlarms()
{
    QList<Alarm> out;
    // Includes alarms that are switched off, as no on/off filter is applied.
    for (const Alarm& a : GetAllRegularAlarms())
        if (a.RecurrenceType == AlarmRecurrenceType::OneTime && IsAlarmDateAndTimeInFuture(a)) out.append(a);
    return out;
}

std::optional<QString> AlarmClockOps::GetAlarmDateTimeInDisplayFormat(const std::optional<Alarm>& alarm)
{
    if (!alarm) return std::nullopt;
    const QTime t = alarm->TimeOfDay.time();
    const QString mm = Helpers::Utility::GetTwoDigitNumberString(t.minute());
    QString text;
    if (use12Hour()) {
        const QLocale loc;
        // Maps hours 0 to 23 onto 12, 1 to 11, twice: 0 gives 11 % 12 + 1 = 12, and 13 gives 24 %
        // 12 + 1 = 1.
        text = QString::number(((t.hour() + 11) % 12) + 1) + QLatin1Char(':') + mm + QLatin1Char(' ')
               + (t.hour() < 12 ? loc.amText() : loc.pmText());
    } else {
        text = Helpers::Utility::GetTwoDigitNumberString(t.hour()) + QLatin1Char(':') + mm;
    }
    if (alarm->RecurrenceType == AlarmRecurrenceType::OneTime) text = oneTimeDate(alarm->TimeOfDay) + QStringLiteral(", ") + text;
    return text;
}

// Numbers the days from Sunday = 0 to Saturday = 6. The match is exact, so callers trim first; an
// unknown or empty name also gives 0.
int AlarmClockOps::ConvertStringToDayOfWeek(const QString& day)
{
    static const QStringList days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const int i = int(days.indexOf(day));
    return i < 0 ? 0 : i;
}

// Tells whether a scheduled day is still to come after today in a week that starts on Sunday.
// "Mon,Wed" gives 3 as its latest day: true on Tuesday (2), false on Wednesday (3). Sunday, as 0,
// never counts as later.
bool AlarmClockOps::DoesRecurringAlarmContainFutureDay(const Alarm& alarm, int todaysDayOfWeek)
{
    int latest = -1;
    for (const QString& piece : alarm.AlarmSchedule.split(QLatin1Char(',')))
        latest = qMax(latest, ConvertStringToDayOfWeek(piece.trimmed()));
    return latest > todaysDayOfWeek;
}

bool AlarmClockOps::IsRecurringAlarmDayInFuture(const Alarm& alarm) { return !alarm.AlarmSchedule.isEmpty(); }

double AlarmClockOps::GetAlarmFadeInDurationIncrement()
{
    // Missing preferences are treated like a duration of 0, so the alarm starts at full volume; a
    // duration of 20 gives steps of 0.05.
    const quint32 d = G::Prefs ? G::Prefs->AlarmFadeInDuration : 0;
    return d == 0 ? 1.0 : 1.0 / double(d);
}

} // namespace AlarmOps
