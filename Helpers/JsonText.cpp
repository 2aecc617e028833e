#include "Helpers/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace Helpers {

QString JsonText::Value(const QJsonValue& value)
{
    // QJsonDocument writes arrays and objects only: write the value as a one-item array, unwrap it.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

QString JsonText::Object(const Members& members)
{
    QString out(u'{');
    for (qsizetype i = 0; i < members.size(); ++i) {
        if (i > 0) out += u',';
        out += Value(members[i].first) + u':' + Value(members[i].second);
    }
    return out + u'}';
}

QString JsonText::Array(const QStringList& items) { return u'[' + items.join(u',') + u']'; }

} // namespace Helpers
