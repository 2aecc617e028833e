/*
 * Keeps custom radio stations and radio playlists as composites in the local settings, one key per
 * record, and joins them with the built-in station table for look-ups. A playlist record stores
 * station identifiers only; reading it parses that text into StationIds, and
 * GetPlaylistRadioStations then turns the identifiers into station records, so a changed station
 * shows up in its playlists at the next read. Edits fetch the stored composite, change members and
 * insert it back whole. No state is held here between calls: the settings are read again each
 * time, and returned records are copies whose changes reach the store only through the save
 * methods.
 */
#include "AlarmOps/RadioOps.h"
#include "Platform/Log.h"
#include "AlarmOps/Models/C.h"
#include "NetRadio/RadioManager.h"
#include "Platform/Errors.h"
#include "Platform/LocalSettings.h"
#include "Platform/PropertyValue.h"

#include <QCollator>
#include <QRandomGenerator>
#include <algorithm>

namespace AlarmOps {

using Models::C;
using NetRadio::RadioPlaylist;
using NetRadio::RadioStation;
using NetRadio::RadioStationRef;
using NetRadio::StationType;
using Platform::CompositeValue;
using Platform::LocalSettings;
using Platform::PropertyValue;

namespace {
LocalSettings& settings() { return LocalSettings::Current(); }

// For members a record may lack: an absent one gives a null QString, where At would fail the whole
// record.
QString optionalText(const CompositeValue& c, const QString& key)
{
    const auto v = c.Lookup(key);
    return v ? v->ToString() : QString();
}
} // namespace

QString RadioOps::GetStationStorageKey(const QString& stationId) { return QString(C::RadioStationStorageKeyPrefix) + stationId; }

// Goes by the number alone, without a look at the settings: 4999 gives BuiltIn and 5000 Custom,
// whether or not such a station is stored.
StationType RadioOps::GetStationType(qint32 stationId)
{
    return stationId > FirstCustomStationId - 1 ? StationType::Custom : StationType::BuiltIn;
}

bool RadioOps::StationExists(const QString& stationId)
{
    bool ok = false;
    // Read as 64 bits, so a number beyond the qint32 range still counts as decimal text and goes
    // on to the key look-up.
    const qint64 id = stationId.toLongLong(&ok);
    if (!ok) return false;   // not decimal text: names no station
    // The built-in table is not asked, so true here does not promise a record: 0 and negative
    // numbers pass as well.
    if (id < FirstCustomStationId) return true;
    return settings().HasKey(GetStationStorageKey(stationId));
}

// Identifier, format and type are required and fetched with At; name, address and genre are
// optional. A failure gives nullopt instead of an exception, so a caller that walks many records
// can go on with the next one.
std::optional<RadioStation> RadioOps::MapCompositeToRadioStation(const CompositeValue& c)
{
    try {
        RadioStation s;
        s.StationId = c.At(QString(C::RadioStationIdKey)).GetInt32();
        // A null text is stored as an absent member and reads back null.
        s.StationName = optionalText(c, C::RadioStationNameKey);
        const auto format = NetRadio::ParseStationPlaylistFormat(c.At(QString(C::RadioStationPlaylistFormatKey)).ToString());
        const auto type = NetRadio::ParseStationType(c.At(QString(C::RadioStationTypeKey)).ToString());
        // An unknown format or type name drops the record without a log entry; only exceptions are
        // logged.
        if (!format || !type) return std::nullopt;
        s.PlaylistFormat = *format;
        s.StationType = *type;
        s.StationUrl = optionalText(c, C::RadioStationUrlKey);
        // The default genre stands in for an absent member only. A station saved with a null genre
        // therefore reads back with the default one.
        const auto genre = c.Lookup(QString(C::RadioStationGenreKey));
        s.Genre = genre ? genre->ToString() : QString(C::DefaultGenre);
        return s;
    } catch (const Platform::PlatformError& e) {
        qCWarning(Platform::Log::Store(), "A radio station record cannot be read: %s", e.what());
        return std::nullopt;
    }
}

std::optional<RadioStation> RadioOps::GetCustomStation(qint32 stationId)
{
    const QString id = QString::number(stationId);
    // For an identifier below 5000 this test passes regardless, and the look-up that follows
    // decides.
    if (!StationExists(id)) return std::nullopt;
    const auto v = settings().Lookup(GetStationStorageKey(id));
    if (!v || v->GetType() != PropertyValue::Type::Composite) return std::nullopt;
    return MapCompositeToRadioStation(v->GetComposite());
}

std::optional<RadioStation> RadioOps::GetRadioStationForAlarm(qint32 stationId)
{
    // Built-in stations have no settings record, so the number has to pick the source before
    // anything is looked up.
    if (stationId < FirstCustomStationId) return NetRadio::RadioManager::GetBuiltInRadioStation(stationId);
    return GetCustomStation(stationId);
}

qint32 RadioOps::GetNewStationId()
{
    for (;;) {
        // The upper bound of bounded is exclusive, hence the + 1: draws run from 5000 to 24999.
        // The identifier is not reserved; it counts as taken only once a record is inserted under
        // its key.
        const qint32 id = QRandomGenerator::global()->bounded(FirstCustomStationId, LastCustomStationId + 1);
        if (!StationExists(QString::number(id))) return id;
    }
}

// Works on its own copy of the station and returns it. A caller that passed StationId 0 learns the
// new identifier only from the returned record.
RadioStation RadioOps::SaveCustomStationComposite(RadioStation station)
{
    CompositeValue c;
    if (station.StationId == 0) {
        station.StationId = GetNewStationId();
    } else if (const auto v = settings().Lookup(GetStationStorageKey(QString::number(station.StationId)));
               v && v->GetType() == PropertyValue::Type::Composite) {
        // Starting from the stored composite keeps members that are not written below. A new
        // station, or a key without a composite, starts from an empty one.
        c = v->GetComposite();
    }
    c.Insert(QString(C::RadioStationIdKey), PropertyValue::FromInt32(station.StationId));
    c.Insert(QString(C::RadioStationNameKey), PropertyValue::FromString(station.StationName));
    c.Insert(QString(C::RadioStationPlaylistFormatKey), PropertyValue::FromString(NetRadio::ToString(station.PlaylistFormat)));
    c.Insert(QString(C::RadioStationTypeKey), PropertyValue::FromString(NetRadio::ToString(station.StationType)));
    c.Insert(QString(C::RadioStationUrlKey), PropertyValue::FromString(station.StationUrl));
    c.Insert(QString(C::RadioStationGenreKey), PropertyValue::FromString(station.Genre));
    settings().Insert(GetStationStorageKey(QString::number(station.StationId)), PropertyValue::FromComposite(c));
    return station;
}

// Playlists that list the station are not touched. Their identifier stays behind and is passed
// over when the stations are resolved.
bool RadioOps::DeleteCustomStation(const RadioStation& station)
{
    const QString id = QString::number(station.StationId);
    if (!StationExists(id)) return false;
    return settings().Remove(GetStationStorageKey(id));
}

QList<RadioStation> RadioOps::GetAllBuiltInAndCustomRadioStations(bool appendStationType)
{
    QList<RadioStation> list = NetRadio::RadioManager::GetAllBuiltInRadioStations();
    const QString prefix(C::RadioStationStorageKeyPrefix);
    for (const QString& key : settings().Keys()) {
        if (!key.contains(prefix)) continue;
        const auto v = settings().Lookup(key);
        if (!v || v->GetType() != PropertyValue::Type::Composite) continue;
        if (auto s = MapCompositeToRadioStation(v->GetComposite())) list.append(*s);
    }
    if (appendStationType) {
        // Changes the names in this list only, not the stored ones. It runs before the sort, so
        // the suffix is part of the compared text.
        for (RadioStation& s : list)
            s.StationName += s.StationType == StationType::BuiltIn ? QStringLiteral(" (built-in)") : QStringLiteral(" (custom)");
    }
    QCollator collator;
    std::stable_sort(list.begin(), list.end(), [&collator](const RadioStation& a, const RadioStation& b) {
        // The larger enum value goes first. That custom stations lead the list rests on Custom
        // having a larger value than BuiltIn.
        if (a.StationType != b.StationType) return int(a.StationType) > int(b.StationType);
        return collator.compare(a.StationName, b.StationName) < 0;
    });
    return list;
}

// --- radio playlists ---

namespace {

// A piece that is not a decimal identifier is passed over (and logged): it names no station, and
// the identifiers beside it still do.
QList<qint32> parseStationIds(const std::optional<PropertyValue>& member)
{
    QList<qint32> ids;
    if (!member) return ids;
    const QString text = member->ToString();
    if (text.trimmed().isEmpty()) return ids;
    // The stored form ends in a comma: "5003,12," splits into 5003 and 12, and the empty piece
    // after the last comma is dropped without a log entry.
    for (const QString& piece : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        // Numbers beyond 32 bits fail here too, so "3000000000" is passed over just like "abc".
        // Order and repeats are kept as stored.
        const qint32 id = piece.trimmed().toInt(&ok);
        if (!ok) {
            qCWarning(Platform::Log::Media(), "'%s' in a radio playlist's station list is not a station identifier",
                      qPrintable(piece.left(40)));
            continue;
        }
        ids.append(id);
    }
    return ids;
}

// Whether any stored radio playlist lists the station.
bool listedInAnyPlaylist(qint32 stationId)
{
    for (const auto& entry : settings().EntriesWithKeyContaining({C::RadioPlaylistStorageKeyPrefix})) {
        if (entry.Type != PropertyValue::Type::Composite) continue;
        // The try sits inside the loop, so a playlist that cannot be read is logged and the search
        // goes on with the next one.
        try {
            if (parseStationIds(entry.Value().GetComposite().Lookup(C::RadioPlaylistStationsKey)).contains(stationId)) return true;
        } catch (const Platform::PlatformError& e) {
            qCWarning(Platform::Log::Media(), "The radio playlist %s cannot be read: %s", qPrintable(entry.Key), e.what());
        }
    }
    return false;
}

// Gives nullopt both for an absent key and for a value that is not a composite. The result is a
// copy: an edit takes effect only once the caller inserts it under the same key.
std::optional<CompositeValue> storedPlaylist(const QString& key)
{
    const auto v = settings().Lookup(key);
    if (!v || v->GetType() != PropertyValue::Type::Composite) return std::nullopt;
    return v->GetComposite();
}

// The station an identifier names (built-in table below 5000, else the stored record).
std::optional<RadioStation> resolve(qint32 id, const QList<RadioStation>& builtIns)
{
    // The built-in table is handed in by the caller, so resolving a long playlist fetches it once
    // and not per identifier.
    if (id > RadioOps::FirstCustomStationId - 1) return RadioOps::GetCustomStation(id);
    for (const RadioStation& s : builtIns)
        if (s.StationId == id) return s;
    return std::nullopt;
}

RadioPlaylist builtInPlaylist(const QString& id, const QString& name, bool topOnly)
{
    RadioPlaylist p;
    p.PlaylistId = id;
    p.PlaylistName = name;
    // StationIds is optional and starts out unset; it needs a list before the loop may append
    // through it.
    p.StationIds = QList<qint32>();
    for (const RadioStation& s : NetRadio::RadioManager::GetAllBuiltInRadioStations())
        if (!topOnly || s.IsTopStation) p.StationIds->append(s.StationId);
    // Comes last because it reads PlaylistId and StationIds. StationIds keeps the order of the
    // built-in table, while RadioStations is sorted by genre.
    p.RadioStations = RadioOps::GetPlaylistRadioStations(p);
    return p;
}

// Steps from the current identifier through the stored order, passing over identifiers that no
// longer name a station (one round at most).
RadioStationRef step(const RadioPlaylist& playlist, qint32 currentStationId, int direction)
{
    if (!playlist.StationIds || playlist.StationIds->isEmpty()) return nullptr;
    const QList<qint32>& ids = *playlist.StationIds;
    const qsizetype n = ids.size();
    const qsizetype at = ids.indexOf(currentStationId);
    // Adding n keeps the left side of % from going negative: with n = 3, stepping back from index
    // 0 gives (0 - 1 + 3) % 3 = 2. When the current station is not listed, at is -1 and the walk
    // starts at the first or last entry.
    qsizetype i = at >= 0 ? (at + direction + n) % n : (direction > 0 ? 0 : n - 1);
    // The n-th try lands on the current station again, so it is returned itself when no other
    // identifier resolves, as in a playlist of one.
    for (qsizetype tried = 0; tried < n; ++tried, i = (i + direction + n) % n) {
        if (auto s = RadioOps::GetRadioStation(playlist, ids[i])) return s;
    }
    return nullptr;
}

} // namespace

QString RadioOps::GetPlaylistStorageKey(const QString& playlistId) { return C::RadioPlaylistStorageKeyPrefix + playlistId; }

bool RadioOps::PlaylistExists(const QString& playlistId) { return settings().HasKey(GetPlaylistStorageKey(playlistId)); }

bool RadioOps::IsBuiltInPlaylist(const RadioPlaylist& playlist)
{
    return playlist.PlaylistId == QLatin1String("0") || playlist.PlaylistId == TopStationsPlaylistId
           || playlist.PlaylistId == AllStationsPlaylistId;
}

// Built anew at each call with new station records, so station pointers taken from two calls do
// not compare equal.
RadioPlaylist RadioOps::GetAllStationsPlaylist() { return builtInPlaylist(AllStationsPlaylistId, AllStationsPlaylistName, false); }
RadioPlaylist RadioOps::GetBuiltInPlaylist() { return GetAllStationsPlaylist(); }
RadioPlaylist RadioOps::GetTopStationsPlaylist() { return builtInPlaylist(TopStationsPlaylistId, TopStationsPlaylistName, true); }

std::optional<RadioPlaylist> RadioOps::MapCompositeToRadioPlaylist(const CompositeValue& c)
{
    try {
        RadioPlaylist p;
        p.PlaylistId = optionalText(c, C::RadioPlaylistIdKey);
        p.PlaylistName = optionalText(c, C::RadioPlaylistNameKey);
        // A playlist without a stations member gets an empty list here, not a null one, so
        // StationIds is set in whatever this method returns.
        p.StationIds = parseStationIds(c.Lookup(C::RadioPlaylistStationsKey));
        return p;
    } catch (const Platform::PlatformError& e) {
        qCWarning(Platform::Log::Media(), "A radio playlist record cannot be read: %s", e.what());
        return std::nullopt;
    }
}

QList<RadioStationRef> RadioOps::GetPlaylistRadioStations(const RadioPlaylist& playlist)
{
    QList<RadioStationRef> out;
    if (!playlist.StationIds) return out;
    const QList<RadioStation> builtIns = NetRadio::RadioManager::GetAllBuiltInRadioStations();
    for (qint32 id : *playlist.StationIds) {
        auto s = resolve(id, builtIns);
        // Identifiers without a station are left out, so the result can be shorter than StationIds
        // and the indexes of the two lists need not match.
        if (!s) continue;
        s->ParentPlaylistId = playlist.PlaylistId;
        out.append(std::make_shared<RadioStation>(std::move(*s)));
    }
    QCollator collator;
    // Stations of one genre keep their stored order. The sorting concerns this list alone: the
    // next and previous look-ups walk StationIds instead.
    std::stable_sort(out.begin(), out.end(),
                     [&collator](const RadioStationRef& a, const RadioStationRef& b) { return collator.compare(a->Genre, b->Genre) < 0; });
    return out;
}

QList<RadioPlaylist> RadioOps::GetAllPlaylists()
{
    QList<RadioPlaylist> list{GetAllStationsPlaylist()};
    for (const auto& entry : settings().EntriesWithKeyContaining({C::RadioPlaylistStorageKeyPrefix})) {
        if (entry.Type != PropertyValue::Type::Composite) continue;
        // Caught per entry, so a damaged record costs only its own playlist and not the whole
        // list.
        try {
            auto p = MapCompositeToRadioPlaylist(entry.Value().GetComposite());
            if (!p) continue;
            p->RadioStations = GetPlaylistRadioStations(*p);
            list.append(std::move(*p));
        } catch (const Platform::PlatformError& e) {
            qCWarning(Platform::Log::Media(), "The radio playlist %s cannot be read: %s", qPrintable(entry.Key), e.what());
        }
    }
    return list;
}

std::optional<RadioPlaylist> RadioOps::GetPlaylist(const QString& playlistId)
{
    // Answered before the settings are read, so a record stored under one of these two identifiers
    // would not be returned.
    if (playlistId == TopStationsPlaylistId || playlistId == AllStationsPlaylistId) return GetAllStationsPlaylist();
    const auto c = storedPlaylist(GetPlaylistStorageKey(playlistId));
    if (!c) return std::nullopt;
    auto p = MapCompositeToRadioPlaylist(*c);
    if (p) p->RadioStations = GetPlaylistRadioStations(*p);
    return p;
}

void RadioOps::CreatePlaylist(const QString& playlistName)
{
    QString id;
    do {
        id = QString::number(QRandomGenerator::global()->bounded(100000000));
    } while (settings().HasKey(GetPlaylistStorageKey(id)));
    // No stations member is written; the readers take its absence as an empty list. A name already
    // in use is not refused here, PlaylistNameExists answers that separately.
    CompositeValue c;
    c.Insert(C::RadioPlaylistIdKey, PropertyValue::FromString(id));
    c.Insert(C::RadioPlaylistNameKey, PropertyValue::FromString(playlistName));
    settings().Insert(GetPlaylistStorageKey(id), PropertyValue::FromComposite(c));
}

bool RadioOps::EditPlaylist(const QString& playlistId, const QString& newName)
{
    const QString key = GetPlaylistStorageKey(playlistId);
    auto c = storedPlaylist(key);
    if (!c) return false;
    // Only the name member changes. Identifier, key and station list stay, so references to the
    // playlist by identifier remain valid.
    c->Insert(C::RadioPlaylistNameKey, PropertyValue::FromString(newName));
    settings().Insert(key, PropertyValue::FromComposite(*c));
    return true;
}

bool RadioOps::DeletePlaylist(const QString& playlistId)
{
    const QString key = GetPlaylistStorageKey(playlistId);
    // Asks for the key alone, not for a composite, so a value of another type under it can be
    // removed as well.
    if (!settings().HasKey(key)) return false;
    return settings().Remove(key);
}

bool RadioOps::PlaylistNameExists(const QString& playlistName)
{
    // Goes through GetAllPlaylists, so a stored playlist that cannot be read does not count as
    // holding its name.
    const QList<RadioPlaylist> all = GetAllPlaylists();
    return std::any_of(all.begin(), all.end(), [&](const RadioPlaylist& p) { return p.PlaylistName == playlistName; });
}

QString RadioOps::CreateStationIdsString(const QList<qint32>& stationIds, const QString& existingStationIdsString)
{
    QString text = existingStationIdsString;
    // Adding 5003 and 12 to "7," gives "7,5003,12,". Existing text must be empty or end in a
    // comma, or numbers run together: "7" and 12 would become "712,".
    for (qint32 id : stationIds) text += QString::number(id) + QLatin1Char(',');
    return text;
}

bool RadioOps::SaveStationsToPlaylist(const RadioPlaylist& playlist, const QList<RadioStation>& stationsToAdd)
{
    const QString key = GetPlaylistStorageKey(playlist.PlaylistId);
    // Checked before any station is saved, so a playlist that is not stored leaves no new station
    // records behind.
    if (!settings().HasKey(key)) return false;
    QList<qint32> added;
    for (const RadioStation& s : stationsToAdd) {
        // The identifier has to come from the returned record, since s still holds 0 for a new
        // station. Built-in stations add their identifier and no record.
        const qint32 id = s.StationType == StationType::Custom ? SaveCustomStationComposite(s).StationId : s.StationId;
        added.append(id);
    }
    auto c = storedPlaylist(key);
    if (!c) return false;
    const auto member = c->Lookup(C::RadioPlaylistStationsKey);
    QList<qint32> ids;
    if (member && !member->ToString().trimmed().isEmpty()) {
        const QList<qint32> stored = parseStationIds(member);
        // The first occurrence wins: adding 5003 and 12 to the stored 12 and 7 gives 5003, 12, 7.
        for (qint32 id : added + stored)
            if (!ids.contains(id)) ids.append(id);
    } else {
        ids = added;
    }
    c->Insert(C::RadioPlaylistStationsKey, PropertyValue::FromString(CreateStationIdsString(ids, QStringLiteral(""))));
    settings().Insert(key, PropertyValue::FromComposite(*c));
    return true;
}

bool RadioOps::DeleteStationsFromPlaylist(const RadioPlaylist& playlist, const QList<RadioStation>& stationsToDelete)
{
    const QString key = GetPlaylistStorageKey(playlist.PlaylistId);
    auto c = storedPlaylist(key);
    if (!c) return false;
    const auto member = c->Lookup(C::RadioPlaylistStationsKey);
    if (!member || member->ToString().trimmed().isEmpty()) return false;
    QList<qint32> ids = parseStationIds(member);
    for (const RadioStation& s : stationsToDelete) ids.removeAll(s.StationId);
    // An empty list is stored as the empty text: keep the member, not remove it.
    const QString text = CreateStationIdsString(ids, QStringLiteral(""));
    c->Insert(C::RadioPlaylistStationsKey, PropertyValue::FromString(text));
    // Must be stored before the loop below, which searches the settings: with the old record in
    // place this playlist would still list the stations, and none would be deleted.
    settings().Insert(key, PropertyValue::FromComposite(*c));
    // A custom station goes with the last playlist that lists it.
    for (const RadioStation& s : stationsToDelete)
        if (s.StationType == StationType::Custom && !listedInAnyPlaylist(s.StationId)) DeleteCustomStation(s);
    // Also true when none of the given stations was in the playlist.
    return true;
}

RadioStationRef RadioOps::GetRadioStation(const RadioPlaylist& playlist, qint32 stationId)
{
    // Whether the playlist lists the station is not checked; the playlist only lends its
    // identifier to the new record.
    auto s = stationId > FirstCustomStationId - 1 ? GetCustomStation(stationId)
                                                  : NetRadio::RadioManager::GetBuiltInRadioStation(stationId);
    if (!s) return nullptr;
    s->ParentPlaylistId = playlist.PlaylistId;
    return std::make_shared<RadioStation>(std::move(*s));
}

RadioStationRef RadioOps::GetNextPlaylistRadioStation(const RadioPlaylist& playlist, qint32 currentStationId)
{
    return step(playlist, currentStationId, +1);
}

RadioStationRef RadioOps::GetPreviousPlaylistRadioStation(const RadioPlaylist& playlist, qint32 currentStationId)
{
    return step(playlist, currentStationId, -1);
}

bool RadioOps::IsLastStationInPlaylist(const RadioPlaylist& playlist, const RadioStationRef& station)
{
    if (!playlist.RadioStations || !station) return false;
    const auto& list = *playlist.RadioStations;
    // Compares pointers, so station has to be taken from this very RadioStations list. A record
    // made by GetRadioStation does not match, even for the same station.
    return !list.isEmpty() && list.last() == station;
}

} // namespace AlarmOps
