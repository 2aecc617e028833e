/*
 * Builds settings data for tests, both readable and deliberately damaged. AlarmRecord gives a
 * complete composite, which DamagedComposites serializes once and then spoils in one way per list
 * entry, with withEntry rewriting single members of the JSON text. StoreRaw and ReadRaw go
 * straight to the settings table, so a damaged type and text can be put under a key and compared
 * afterwards without PropertyValue converting them.
 */
#include "StoredValues.h"
#include "Platform/Database.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <functional>

namespace TestSupport {

using Platform::CompositeValue;
using Platform::PropertyValue;

CompositeValue AlarmRecord(const QString& id, const QString& time)
{
    CompositeValue c;
    c.Insert("IsOn", PropertyValue::FromBoolean(true));
    c.Insert("AlarmId", PropertyValue::FromString(id));
    c.Insert("AlarmTitle", PropertyValue::FromString("Alarm " + id));
    c.Insert("AlarmContent", PropertyValue::FromString("Content"));
    c.Insert("AlarmTime", PropertyValue::FromString(time));
    c.Insert("SnoozeInterval", PropertyValue::FromInt32(5));
    c.Insert("AlarmSchedule", PropertyValue::FromString("Daily"));
    c.Insert("AlarmSoundFileName", PropertyValue::FromString("Bells.wav"));
    c.Insert("AlarmToastSoundId", PropertyValue::FromInt32(3));
    c.Insert("AlarmSoundType", PropertyValue::FromString("BuiltIn"));
    c.Insert("AlarmRadioStationId", PropertyValue::FromInt32(0));
    c.Insert("AlarmMuteOnLight", PropertyValue::FromBoolean(false));
    c.Insert("AlarmImageSrc", PropertyValue::FromString("ms-appx:///Assets/Images/alarm.png"));
    c.Insert("AlarmRecurrenceType", PropertyValue::FromString("Repeating"));
    return c;
}

void StoreRaw(const QString& key, qint64 type, const QString& text)
{
    // The upsert lets a test overwrite a row that exists already: on a key conflict both type and
    // value are replaced, so no half of the old row survives.
    Platform::Database::Write([&](sqlite3* h) {
        Platform::SqlStatement st(h, "INSERT INTO settings(key, type, value) VALUES(?1, ?2, ?3) "
                                     "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        st.Bind(1, key).Bind(2, type).Bind(3, text).Run();
    });
}

std::optional<std::pair<qint64, QString>> ReadRaw(const QString& key)
{
    std::optional<std::pair<qint64, QString>> out;
    // The result leaves the callback through the captured out, which stays empty when Next finds
    // no row. That keeps an absent key distinct from a row with empty text.
    Platform::Database::Read([&](sqlite3* h) {
        Platform::SqlStatement st(h, "SELECT type, value FROM settings WHERE key = ?1");
        st.Bind(1, key);
        if (st.Next()) out = std::make_pair(st.Int64(0), st.Text(1));
    });
    return out;
}

namespace {
QString compact(const QJsonArray& a) { return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact)); }

// The good composite's entries with `edit` applied to the one named `key` (removed when it answers
// an empty value).
QString withEntry(const QString& text, const QString& key, const std::function<QJsonValue(QJsonArray)>& edit)
{
    QJsonArray out;
    // Each entry is a list that starts with its key. Entries keep their order, and a key that
    // matches nothing leaves the content unchanged. Text that does not parse as a JSON array gives
    // "[]".
    for (const QJsonValue& v : QJsonDocument::fromJson(text.toUtf8()).array()) {
        if (v.toArray().at(0).toString() != key) {
            out.append(v);
            continue;
        }
        const QJsonValue e = edit(v.toArray());
        // Only Undefined removes the entry; a JSON null would be appended like any other value.
        if (!e.isUndefined()) out.append(e);
    }
    return compact(out);
}
} // namespace

// The values are matched to the DamageTargets fields by position. All of them are QString, so a
// swapped pair would still compile and damage the wrong member.
DamageTargets AlarmRecordTargets() { return {"SnoozeInterval", "IsOn", "AlarmToastSoundId", "AlarmTime", "AlarmRecurrenceType"}; }

QList<DamagedValue> DamagedComposites(const CompositeValue& good, const DamageTargets& t)
{
    const QString text = PropertyValue::FromComposite(good).Serialize();
    const qint64 composite = qint64(PropertyValue::Type::Composite);
    // Swaps the whole entry for a new triple under the same key. For SnoozeInterval with 2 and
    // "x", the readable 5 becomes ["SnoozeInterval",2,"x"] and the other members stay readable.
    auto member = [&](const QString& key, const QJsonValue& type, const QJsonValue& value) {
        return withEntry(text, key, [&](QJsonArray) { return QJsonArray{key, type, value}; });
    };
    // Cases that pass text unchanged damage only the row's type number. The huge type is widened
    // to qint64 before the shift, since 1 << 40 does not fit an int; its low 32 bits are all zero,
    // so narrowing it would give 0. The truncated case loses the closing bracket of the outer list
    // and no longer parses as JSON.
    return {
        {"member text not its type", composite, member(t.Int32Key, 2, "x")},
        {"boolean member not a boolean", composite, member(t.BooleanKey, 1, "yes")},
        {"double member not a number", composite, member(t.NumberKey, 5, "1,5")},
        {"member of type 9", composite, member(t.Int32Key, 9, "5")},
        {"member of type -1", composite, member(t.Int32Key, -1, "5")},
        {"member of type 2.5", composite, member(t.Int32Key, 2.5, "5")},
        {"member of empty type", composite, member(t.Int32Key, 0, "")},
        {"member type as text", composite, member(t.Int32Key, "2", "5")},
        {"member value not text", composite, member(t.Int32Key, 2, 5)},
        {"nested composite damaged", composite, member(t.Int32Key, 8, "{}")},
        {"row of type 9", 9, text},
        {"row of type -3", -3, text},
        {"row of a huge type", qint64(1) << 40, text},
        {"row of type Int32", qint64(PropertyValue::Type::Int32), text},
        {"composite not a list", composite, "{}"},
        {"composite empty text", composite, ""},
        {"composite a number", composite, "7"},
        {"entry of the wrong length", composite, "[[\"IsOn\",1]]"},
        {"entry not a list", composite, "[1,2,3]"},
        {"entry key not text", composite, "[[1,1,\"1\"]]"},
        {"truncated", composite, text.left(text.size() - 9)},
        {"missing member", composite, withEntry(text, t.RequiredKey, [](QJsonArray) { return QJsonValue(QJsonValue::Undefined); })},
        {"unknown enum text", composite, member(t.EnumKey, 6, "Weekly")},
    };
}

} // namespace TestSupport
