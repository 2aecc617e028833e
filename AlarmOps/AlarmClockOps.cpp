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
#if __has_include("Platform/DateTimeFormatter.h")
#include "Platform/DateTimeFormatter.h"
#define VELMORA_HAS_DATETIMEFORMATTER 1
#endif
#if __has_include("Notifications/ToastManager.h")
#include "Notifications/ToastManager.h"
#define VELMORA_HAS_TOASTMANAGER 1
#endif

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QMutex>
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

bool use12Hour() { return G::Prefs && G::Prefs->Use12HourFormat; }

const QString kTimeFormat = QStringLiteral("MM/dd/yyyy HH:mm:ss");

QString englishDayAbbreviation(const QDate& d)
{
    static const char* names[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    return QString::fromLatin1(names[d.dayOfWeek() - 1]);
}

QString formatByTemplate(const QString& tmpl, const QString& fallbackPattern, const QDateTime& t)
{
#ifdef VELMORA_HAS_DATETIMEFORMATTER
    Q_UNUSED(fallbackPattern);
    static const Platform::DateTimeFormatter f(tmpl);
    static const Platform::DateTimeFormatter other(C::OneTimeAlarmDateDisplayFormat);
    return (tmpl == C::FullDateFormat ? f : other).Format(t);
#else
    Q_UNUSED(tmpl);
    return QLocale().toString(t, fallbackPattern);
#endif
}

QString longDate(const QDateTime& t)
{
    return formatByTemplate(C::FullDateFormat, QStringLiteral("dddd, \u200EMMMM d, \u200Eyyyy"), t);
}

QString oneTimeDate(const QDateTime& t)
{
    return formatByTemplate(C::OneTimeAlarmDateDisplayFormat, QStringLiteral("ddd, \u200EMMM d \u200Eyyyy"), t);
}

// Minutes since an epoch counted on the wall clock: the local date and hh:mm as they read.
qint64 wallMinute(const QDateTime& t) { return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute(); }

// A number, or its text.
qint32 toInt32(const PropertyValue& v)
{
    if (v.GetType() == PropertyValue::Type::String) {
        bool ok = false;
        const qint32 n = v.GetString().trimmed().toInt(&ok);
        if (!ok) throw Platform::FormatError(QStringLiteral("Not a number"));
        return n;
    }
    return v.GetInt32();
}

int timeOfDayMs(const Alarm& a) { return a.TimeOfDay.time().msecsSinceStartOfDay(); }

void sortByTimeOfDay(QList<Alarm>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const Alarm& a, const Alarm& b) { return timeOfDayMs(a) < timeOfDayMs(b); });
}

// Parsed records by key, reused while the stored text (and the 12-hour flag the display time
// depends on) is unchanged. Every scan still reads the container; only parsing is saved.
struct CachedRecord {
    QString text;
    bool use12 = false;
    std::optional<Alarm> alarm;
};
QMutex& cacheMutex()
{
    static QMutex m;
    return m;
}
QHash<QString, CachedRecord>& cache()
{
    static QHash<QString, CachedRecord> c;
    return c;
}

// Every readable alarm under keys containing "RK" (regular) and/or "SZ" (snoozed), store order;
// regular alarms first, then snoozed copies.
QList<Alarm> scan(bool regular, bool snoozed, bool onlyOn = false)
{
    const QString rk = C::RegularAlarmStorageKeyPrefix;
    const QString sz = C::SnoozedAlarmStorageKeyPrefix;
    const QList<LocalSettings::StoredEntry> entries = settings().EntriesWithKeyContaining({rk, sz});
    const bool twelve = use12Hour();
    QList<Alarm> result;
    QList<Alarm> snoozedList;
    QMutexLocker lock(&cacheMutex());
    QHash<QString, CachedRecord>& c = cache();
    if (c.size() > 4 * entries.size() + 64) c.clear();
    for (const LocalSettings::StoredEntry& e : entries) {
        // Every alarm entry is parsed (and cached), whatever was asked for: any scan warms the cache.
        const bool isRk = regular && e.Key.contains(rk);
        const bool isSz = snoozed && e.Key.contains(sz);
        if (e.Type != PropertyValue::Type::Composite) continue;
        auto it = c.find(e.Key);
        if (it == c.end() || it->text != e.Text || it->use12 != twelve) {
            CachedRecord rec;
            rec.text = e.Text;
            rec.use12 = twelve;
            try {
                rec.alarm = AlarmClockOps::MapCompositeToAlarm(e.Value().GetComposite());
            } catch (const Platform::PlatformError&) {
                rec.alarm.reset();
            }
            it = c.insert(e.Key, rec);
        }
        if (!it->alarm) continue;
        if (isRk && (!onlyOn || it->alarm->IsOn)) {
            Alarm a = *it->alarm;
            a.Type = AlarmType::Regular;
            result.append(a);
        }
        if (isSz) {
            Alarm a = *it->alarm;
            a.Type = AlarmType::Snoozed;
            a.IsSnoozedAlarm = true;
            snoozedList.append(a);
        }
    }
    result.append(snoozedList);
    return result;
}

void ensureAlarmsFolder()
{
    QDir().mkpath(Platform::AppData::LocalFolder() + QLatin1Char('/') + C::AlarmsFolder);
}

QString builtInMusicFolder() { return Platform::AppData::AssetsFolder() + QStringLiteral("/AlarmMusic"); }

} // namespace

QString AlarmClockOps::FormatAlarmTime(const QDateTime& t) { return QLocale::c().toString(t, kTimeFormat); }

std::optional<QDateTime> AlarmClockOps::ParseAlarmTime(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 2) return std::nullopt;
    const QDate d = QDate::fromString(parts[0], QStringLiteral("MM/dd/yyyy"));
    QTime t = QTime::fromString(parts[1], QStringLiteral("HH:mm:ss"));
    if (!t.isValid()) t = QTime::fromString(parts[1], QStringLiteral("HH:mm"));
    if (!d.isValid() || !t.isValid()) return std::nullopt;
    QDateTime dt(d, t);
    if (!dt.isValid()) {
        // A wall time that the local zone skips (spring forward): keep the wall fields as they
        // read, at the offset in force before the gap.
        dt = QDateTime(d, t, Qt::OffsetFromUTC, d.startOfDay().offsetFromUtc());
    }
    return dt;
}

QString AlarmClockOps::GetAlarmStorageKey(const QString& id, AlarmType type)
{
    return (type == AlarmType::Snoozed ? C::SnoozedAlarmStorageKeyPrefix : C::RegularAlarmStorageKeyPrefix) + id;
}

bool AlarmClockOps::AlarmExists(const QString& alarmKey) { return settings().HasKey(alarmKey); }

void AlarmClockOps::SaveAlarmComposite(const Alarm& alarm, const QString& alarmKey, bool isNewAlarm)
{
    CompositeValue c;
    if (!isNewAlarm) {
        if (const auto v = settings().Lookup(alarmKey); v && v->GetType() == PropertyValue::Type::Composite) c = v->GetComposite();
    }
    c.Insert(C::AlarmIsOnKey, PropertyValue::FromBoolean(alarm.IsOn));
    c.Insert(C::AlarmIdKey, PropertyValue::FromString(alarm.AlarmId.isNull() ? QStringLiteral("") : alarm.AlarmId));
    c.Insert(C::AlarmTitleKey, PropertyValue::FromString(alarm.Title.isNull() ? QStringLiteral("") : alarm.Title));
    c.Insert(C::AlarmContentKey, PropertyValue::FromString(alarm.Content.isNull() ? QStringLiteral("") : alarm.Content));
    c.Insert(C::AlarmTimeKey, PropertyValue::FromString(FormatAlarmTime(alarm.TimeOfDay)));
    c.Insert(C::SnoozeIntervalKey, PropertyValue::FromInt32(alarm.SnoozeIntervalInMinutes));
    c.Insert(C::AlarmScheduleKey, PropertyValue::FromString(alarm.AlarmSchedule.isNull() ? QStringLiteral("") : alarm.AlarmSchedule));
    c.Insert(C::AlarmSoundFileKey,
             PropertyValue::FromString(alarm.AlarmSoundFileName.isNull() ? QStringLiteral("") : alarm.AlarmSoundFileName));
    c.Insert(C::AlarmToastSoundIdKey, PropertyValue::FromInt32(alarm.ToastSoundId));
    c.Insert(C::AlarmSoundTypeKey, PropertyValue::FromString(EnumName(alarm.SoundType)));
    c.Insert(C::AlarmRadioStationIdKey, PropertyValue::FromInt32(alarm.RadioStationId));
    c.Insert(C::AlarmMuteOnDetectingLightKey, PropertyValue::FromBoolean(alarm.MuteOnDetectingLight));
    c.Insert(C::AlarmImageSrcKey, PropertyValue::FromString(alarm.ImageSrc.isNull() ? QStringLiteral("") : alarm.ImageSrc));
    c.Insert(C::AlarmRecurrenceType, PropertyValue::FromString(EnumName(alarm.RecurrenceType)));
    settings().Insert(alarmKey, PropertyValue::FromComposite(c));
}

std::optional<Alarm> AlarmClockOps::MapCompositeToAlarm(const CompositeValue& c)
{
    try {
        Alarm a;
        a.IsOn = c.At(C::AlarmIsOnKey).GetBoolean();
        a.AlarmId = c.At(C::AlarmIdKey).ToString();
        a.Title = c.At(C::AlarmTitleKey).ToString();
        a.Content = c.At(C::AlarmContentKey).ToString();
        const auto time = ParseAlarmTime(c.At(C::AlarmTimeKey).ToString());
        if (!time) return std::nullopt;
        a.TimeOfDay = *time;
        a.SnoozeIntervalInMinutes = toInt32(c.At(C::SnoozeIntervalKey));
        a.AlarmSchedule = c.At(C::AlarmScheduleKey).ToString();
        a.AlarmSoundFileName = c.At(C::AlarmSoundFileKey).ToString();

        const auto toast = c.Lookup(C::AlarmToastSoundIdKey);
        a.ToastSoundId = toast ? toInt32(*toast) : 1;
        if (const auto st = c.Lookup(C::AlarmSoundTypeKey)) {
            const auto parsed = TryParseEnum<AlarmSoundType>(st->ToString());
            if (!parsed) return std::nullopt;
            a.SoundType = *parsed;
        }
        const auto station = c.Lookup(C::AlarmRadioStationIdKey);
        a.RadioStationId = station ? toInt32(*station) : 0;
        const auto mute = c.Lookup(C::AlarmMuteOnDetectingLightKey);
        a.MuteOnDetectingLight = mute ? mute->GetBoolean() : false;
        const auto img = c.Lookup(C::AlarmImageSrcKey);
        a.ImageSrc = img ? img->ToString() : DefaultAlarmImageSrc;
        if (const auto rt = c.Lookup(C::AlarmRecurrenceType)) {
            const auto parsed = TryParseEnum<AlarmRecurrenceType>(rt->ToString());
            if (!parsed) return std::nullopt;
            a.RecurrenceType = *parsed;
        }
        a.DisplayTime = Helpers::Utility::ConvertDateTimeToHHMMTime(a.TimeOfDay, use12Hour());
        a.DisplaySchedule = GetAlarmDisplaySchedule(a);
        return a;
    } catch (const Platform::PlatformError&) {
        return std::nullopt;
    }
}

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
        do {
            const double r = QRandomGenerator::global()->generateDouble();
            id = QString::number(qint64(std::floor(r * 100000000.0)));
            key = GetAlarmStorageKey(id, type);
        } while (AlarmExists(key));
        alarm.AlarmId = id;
    }
    alarm.ImageSrc = SaveAlarmImageAndGetImageSrc(alarm.AlarmId, imageBytes);
    SaveAlarmComposite(alarm, key, true);
}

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
#ifdef VELMORA_HAS_TOASTMANAGER
    Notifications::ToastManager::DeleteScheduledToastNotification(alarm.AlarmId);
#endif
    if (type == AlarmType::Snoozed) return QtFuture::makeReadyFuture();
    // Whether another alarm still uses the music file is read here; the pool only touches files.
    const bool deletePicture = alarm.ImageSrc != DefaultAlarmImageSrc;
    const bool deleteSound = alarm.SoundType == AlarmSoundType::CustomMusic && !alarm.AlarmSoundFileName.isEmpty()
                             && !IsAlarmSoundAssignedToAnyAlarm(alarm.AlarmId, alarm.AlarmSoundFileName);
    const QString id = alarm.AlarmId;
    const QString sound = alarm.AlarmSoundFileName;
    return QtConcurrent::run([=] {
        if (deletePicture) DeleteAlarmImageFile(id);
        if (deleteSound) {
            try {
                Helpers::FileManager::DeleteFileAsync(C::AlarmsFolder, QString(), sound);
            } catch (...) {
            }
        }
    });
}

void AlarmClockOps::SnoozeAlarm(Alarm& alarm)
{
    DeleteAlarm(alarm, AlarmType::Snoozed);
    alarm.Type = AlarmType::Snoozed;
    CreateAlarm(alarm, std::nullopt, AlarmType::Snoozed, true);
}

void AlarmClockOps::ChangeAlarmState(const Alarm& alarm)
{
    const QString key = GetAlarmStorageKey(alarm.AlarmId, AlarmType::Regular);
    const auto v = settings().Lookup(key);
    if (!v || v->GetType() != PropertyValue::Type::Composite) return;
    CompositeValue c = v->GetComposite();
    c.Insert(C::AlarmIsOnKey, PropertyValue::FromBoolean(alarm.IsOn));
    settings().Insert(key, PropertyValue::FromComposite(c));
}

std::optional<Alarm> AlarmClockOps::GetAlarmById(const QString& alarmId)
{
    const auto v = settings().Lookup(GetAlarmStorageKey(alarmId, AlarmType::Regular));
    if (!v || v->GetType() != PropertyValue::Type::Composite) return std::nullopt;
    return MapCompositeToAlarm(v->GetComposite());
}

// ---- pictures ----

QString AlarmClockOps::GetCustomAlarmImageFileNameWithPath(const QString& alarmId)
{
    return QStringLiteral("ms-appdata:///local/alarms/") + alarmId + QStringLiteral(".png");
}

QString AlarmClockOps::SaveAlarmImageAndGetImageSrc(const QString& alarmId, const std::optional<QByteArray>& imageBytes)
{
    if (!imageBytes) return DefaultAlarmImageSrc;
    ensureAlarmsFolder();
    Helpers::FileManager::CreateFileAsync(C::AlarmsFolder, QString(), GetCustomAlarmImageFileNameWithExtn(alarmId), *imageBytes);
    return GetCustomAlarmImageFileNameWithPath(alarmId);
}

QImage AlarmClockOps::GetAlarmImage(const QString& alarmId, bool getDefaultImage)
{
    try {
        QImage img = Helpers::FileManager::GetImageFileAsync(C::AlarmsFolder, QString(), GetCustomAlarmImageFileNameWithExtn(alarmId));
        if (!img.isNull()) return img;
    } catch (const Platform::PlatformError&) {
    }
    if (!getDefaultImage) return QImage();
    if (const auto path = Platform::AppUri::ToLocalPath(DefaultAlarmImageSrc)) return QImage(*path);
    return QImage();
}

void AlarmClockOps::DeleteAlarmImageFile(const QString& alarmId)
{
    try {
        Helpers::FileManager::DeleteFileAsync(C::AlarmsFolder, QString(), GetCustomAlarmImageFileNameWithExtn(alarmId));
    } catch (...) {
    }
}

// ---- sounds ----

bool AlarmClockOps::DeleteCustomAlarmSoundFile(const Alarm& alarm)
{
    if (alarm.AlarmSoundFileName.isEmpty()) return false;
    if (IsAlarmSoundAssignedToAnyAlarm(alarm.AlarmId, alarm.AlarmSoundFileName)) return false;
    try {
        Helpers::FileManager::DeleteFileAsync(C::AlarmsFolder, QString(), alarm.AlarmSoundFileName);
        return true;
    } catch (...) {
        return false;
    }
}

bool AlarmClockOps::IsAlarmSoundAssignedToAnyAlarm(const QString& excludedAlarmId, const QString& alarmSoundFilename)
{
    if (excludedAlarmId.trimmed().isEmpty() || alarmSoundFilename.trimmed().isEmpty()) return false;
    for (const Alarm& a : GetAllRegularAlarms()) {
        if (a.AlarmId != excludedAlarmId && a.AlarmSoundFileName == alarmSoundFilename) return true;
    }
    return false;
}

QStringList AlarmClockOps::GetBuiltInAlarmMusicTrackNames()
{
    return QDir(builtInMusicFolder()).entryList(QDir::Files, QDir::Name);
}

QString AlarmClockOps::GetBuiltInAlarmMusicTrack(const QString& filename)
{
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

std::optional<QString> AlarmClockOps::GetAlarmSoundFileNameWithPath(const Alarm& alarm)
{
    // The name comes from the store: only a plain file name may become a path.
    if (alarm.SoundType == AlarmSoundType::Radio || !Platform::IsSafeFileName(alarm.AlarmSoundFileName)) return std::nullopt;
    if (alarm.SoundType == AlarmSoundType::CustomMusic) return QStringLiteral("ms-appdata:///local/alarms/") + alarm.AlarmSoundFileName;
    return QStringLiteral("ms-appx:///Assets/AlarmMusic/") + alarm.AlarmSoundFileName;
}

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

bool AlarmClockOps::IsAlarmTimeInPast(const QDateTime& time)
{
    const QTime n = now().time();
    const QTime t = time.time();
    return t.hour() < n.hour() || (t.hour() == n.hour() && t.minute() < n.minute());
}

bool AlarmClockOps::IsAlarmTimeNow(const Alarm& alarm)
{
    const QTime n = now().time();
    return alarm.TimeOfDay.time().hour() == n.hour() && alarm.TimeOfDay.time().minute() == n.minute();
}

bool AlarmClockOps::IsSnoozedAlarmDueNow(const Alarm& alarm) { return wallMinute(alarm.TimeOfDay) == wallMinute(now()); }

// By the instant, so that a copy snoozed into the hour repeated in autumn is not taken for past.
// A wall time of the repeated hour names two instants: the later one counts.
bool AlarmClockOps::IsSnoozedAlarmStale(const Alarm& alarm)
{
    QDateTime t = alarm.TimeOfDay;
    for (const int shift : {3600, 1800}) {
        const QDateTime later = t.addSecs(shift);
        if (later.date() == t.date() && later.time() == t.time()) {
            t = later;
            break;
        }
    }
    return t.toSecsSinceEpoch() / 60 < now().toSecsSinceEpoch() / 60;
}

bool AlarmClockOps::IsAlarmDayToday(const Alarm& alarm)
{
    const QDate today = now().date();
    if (alarm.RecurrenceType == AlarmRecurrenceType::OneTime) return alarm.TimeOfDay.date() == today;
    if (alarm.AlarmSchedule.isEmpty()) return false;
    if (alarm.AlarmSchedule.contains(QStringLiteral("Daily"))) return true;
    return alarm.AlarmSchedule.contains(englishDayAbbreviation(today));
}

bool AlarmClockOps::IsAlarmDateAndTimeInFuture(const Alarm& alarm)
{
    if (alarm.RecurrenceType == AlarmRecurrenceType::OneTime) {
        const QDate today = now().date();
        const QDate d = alarm.TimeOfDay.date();
        return d > today || (d == today && !IsAlarmTimeInPast(alarm.TimeOfDay));
    }
    return !alarm.AlarmSchedule.isEmpty();
}

QDateTime AlarmClockOps::GetTodaysAlarmTime(const Alarm& alarm)
{
    const QTime t = alarm.TimeOfDay.time();
    return QDateTime(now().date(), QTime(t.hour(), t.minute(), 0));
}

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

std::optional<Alarm> AlarmClockOps::GetNextAlarmForDisplay(bool getSnoozedAlarm)
{
    QList<Alarm> list = GetNextActiveAlarms(getSnoozedAlarm, true, false);
    if (!list.isEmpty()) {
        sortByTimeOfDay(list);
        return list.first();
    }
    list = GetNextActiveAlarms(getSnoozedAlarm, false, true);
    if (!list.isEmpty()) {
        std::stable_sort(list.begin(), list.end(), [](const Alarm& a, const Alarm& b) { return a.TimeOfDay.date() < b.TimeOfDay.date(); });
        return list.first();
    }
    return std::nullopt;
}

QList<Alarm> AlarmClockOps::GetAlarmsThisMinute()
{
    QList<Alarm> due;
    for (const Alarm& a : GetNextActiveAlarms(true, true, false)) {
        if (a.Type == AlarmType::Snoozed ? IsSnoozedAlarmDueNow(a) : IsAlarmTimeNow(a)) due.append(a);
    }
    sortByTimeOfDay(due);
    return due;
}

QList<Alarm> AlarmClockOps::GetAlarmsDueSince(const QDateTime& lastCheck)
{
    if (!lastCheck.isValid()) return GetAlarmsThisMinute();
    const QDateTime n = now();
    const qint64 to = wallMinute(n);
    qint64 from = wallMinute(lastCheck);   // exclusive
    if (to <= from) {
        // The wall clock went back: the regular alarms of these minutes have rung already.
        QList<Alarm> due;
        for (const Alarm& a : GetSnoozedAlarms())
            if (IsSnoozedAlarmDueNow(a)) due.append(a);
        sortByTimeOfDay(due);
        return due;
    }
    from = qMax(from, to - MaxCatchUpMinutes);
    struct Due {
        qint64 minute;
        Alarm alarm;
    };
    QList<Due> due;
    const QDate firstDate = QDate::fromJulianDay((from + 1) / 1440);
    for (const Alarm& a : GetNextActiveAlarms(true, false, false)) {
        if (a.Type == AlarmType::Snoozed) {
            const qint64 m = wallMinute(a.TimeOfDay);
            if (m > from && m <= to) due.append({m, a});
            continue;
        }
        const QTime t = a.TimeOfDay.time();
        for (QDate d = firstDate; d.toJulianDay() * 1440 <= to; d = d.addDays(1)) {
            const qint64 m = d.toJulianDay() * 1440 + t.hour() * 60 + t.minute();
            if (m <= from || m > to) continue;
            bool dayMatches = false;
            if (a.RecurrenceType == AlarmRecurrenceType::OneTime) dayMatches = a.TimeOfDay.date() == d;
            else if (!a.AlarmSchedule.isEmpty())
                dayMatches = a.AlarmSchedule.contains(QStringLiteral("Daily")) || a.AlarmSchedule.contains(englishDayAbbreviation(d));
            if (dayMatches) due.append({m, a});
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Due& x, const Due& y) {
        if (x.minute != y.minute) return x.minute < y.minute;
        return timeOfDayMs(x.alarm) < timeOfDayMs(y.alarm);
    });
    QList<Alarm> out;
    for (const Due& d : due) out.append(d.alarm);
    return out;
}

void AlarmClockOps::DeleteStaleSnoozedAlarms()
{
    for (const Alarm& a : GetSnoozedAlarms()) {
        if (IsSnoozedAlarmStale(a)) DeleteAlarm(a, AlarmType::Snoozed);
    }
}

QList<Alarm> AlarmClockOps::GetOneTimeAlarmsForDate(const QDateTime& selectedDateTime)
{
    QList<Alarm> out;
    for (const Alarm& a : GetAllRegularAlarms())
        if (a.RecurrenceType == AlarmRecurrenceType::OneTime && a.TimeOfDay.date() == selectedDateTime.date()) out.append(a);
    return out;
}

QList<Alarm> AlarmClockOps::GetAllFutureOneTimeAlarms()
{
    QList<Alarm> out;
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
        text = QString::number(((t.hour() + 11) % 12) + 1) + QLatin1Char(':') + mm + QLatin1Char(' ')
               + (t.hour() < 12 ? loc.amText() : loc.pmText());
    } else {
        text = Helpers::Utility::GetTwoDigitNumberString(t.hour()) + QLatin1Char(':') + mm;
    }
    if (alarm->RecurrenceType == AlarmRecurrenceType::OneTime) text = oneTimeDate(alarm->TimeOfDay) + QStringLiteral(", ") + text;
    return text;
}

int AlarmClockOps::ConvertStringToDayOfWeek(const QString& day)
{
    static const QStringList days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    const int i = int(days.indexOf(day));
    return i < 0 ? 0 : i;
}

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
    const quint32 d = G::Prefs ? G::Prefs->AlarmFadeInDuration : 0;
    return d == 0 ? 1.0 : 1.0 / double(d);
}

} // namespace AlarmOps
