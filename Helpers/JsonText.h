#pragma once
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace Helpers {

// JSON text whose object members keep the order given (QJsonObject sorts them by name).
class JsonText {
public:
    using Members = QList<QPair<QString, QJsonValue>>;
    // {"a":…,"b":…} in the order of members; a null QString value is written as null.
    static QString Object(const Members& members);
    // [item,item,…] of texts that are JSON already.
    static QString Array(const QStringList& items);
    // The value as JSON text ("\"x\"", 12, true, null).
    static QString Value(const QJsonValue& value);
    // A text member's value: null for a null QString.
    static QJsonValue Text(const QString& text) { return text.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text); }
};

} // namespace Helpers
