/*
 * Reads an item's two spans by name from a QObject, a map or a JS value and returns them as a
 * QSize, columns first. Both spans must pass the same number check, or the result falls back to 1
 * by 1.
 */
#include "Helpers/ExtendedControls/VariableGridView.h"

#include <QJSValue>
#include <QObject>
#include <QVariantMap>
#include <optional>

namespace Helpers::ExtendedControls::VariableGridView {
namespace {
std::optional<int> span(const QVariant& item, const char* name)
{
    QVariant value;
    if (QObject* object = item.value<QObject*>()) {
        value = object->property(name);
    } else if (item.canConvert<QVariantMap>()) {
        const QVariantMap map = item.toMap();
        if (!map.contains(QLatin1String(name))) return std::nullopt;
        value = map.value(QLatin1String(name));
    } else if (item.canConvert<QJSValue>()) {
        const QJSValue js = item.value<QJSValue>();
        if (!js.hasProperty(QLatin1String(name))) return std::nullopt;
        value = js.property(QLatin1String(name)).toVariant();
    }
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const double d = value.toDouble(&ok);
    // Text converts too, so "2" and 2.0 both give 2, while 0, 2.5 and "wide" give no span.
    if (!ok || d < 1 || d != int(d)) return std::nullopt;
    return int(d);
}
} // namespace

QSize SpansOf(const QVariant& item)
{
    const auto columns = span(item, "ColSpan");
    const auto rows = span(item, "RowSpan");
    if (!columns || !rows) return QSize(1, 1);
    return QSize(*columns, *rows);
}
} // namespace Helpers::ExtendedControls::VariableGridView
