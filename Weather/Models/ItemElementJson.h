#pragma once
// The JSON form of the weather records declared as the data contract "ItemElement": one object
// of text members under short names, in table order; null for a null member.
#include "Helpers/JsonText.h"
#include "Platform/Errors.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>
#include <cstddef>

namespace Weather::Models::ItemElement {

// A text member of a record and its JSON name.
template <typename T>
struct Member {
    const char* name;
    QString T::*field;
};

template <typename T, std::size_t N>
QString ToJson(const T& record, const Member<T> (&members)[N])
{
    Helpers::JsonText::Members out;
    for (const Member<T>& m : members) out.append({QLatin1String(m.name), Helpers::JsonText::Text(record.*m.field)});
    return Helpers::JsonText::Object(out);
}

// Throws Platform::FormatError (naming `what`) when the text is not a JSON object of this shape.
template <typename T, std::size_t N>
T FromJson(const QString& json, const Member<T> (&members)[N], const QString& what)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        throw Platform::FormatError(QStringLiteral("The %1 is not a JSON object").arg(what));
    const QJsonObject o = doc.object();
    T record;
    for (const Member<T>& m : members) {
        const QJsonValue v = o.value(QLatin1String(m.name));
        if (v.isNull() || v.isUndefined()) continue;
        if (v.isString()) record.*m.field = v.toString();
        else if (v.isDouble()) record.*m.field = QString::number(v.toDouble(), 'g', 17);
        else throw Platform::FormatError(QStringLiteral("The %1 member '%2' is not text").arg(what, QLatin1String(m.name)));
    }
    return record;
}

} // namespace Weather::Models::ItemElement
