/*
 * Turns alarm and station values into what bindings need: image URLs, an opacity or a visible
 * flag. Each Convert looks at the kind of its input first and ignores target type, parameter and
 * language. Alarm types go through AlarmTypeFromVariant and on/off values through boolInput, which
 * both throw on a mismatch, while the list and station converters answer a fallback instead.
 */
#include "AlarmOps/Converters/AlarmListConverters.h"
#include "NetRadio/RadioStation.h"

#include <QSequentialIterable>

namespace CommonFiles::Converters {

namespace {

bool boolInput(const QVariant& value, const char* converter)
{
    // The type must match exactly: an int 1 or the text "true" is refused although QVariant could
    // convert it.
    if (value.metaType() != QMetaType::fromType<bool>())
        throw Platform::InvalidCastError(QStringLiteral("%1 takes a bool").arg(QLatin1String(converter)));
    return value.toBool();
}

// Enum inputs are compared by number, so these two must stay equal to the values of the alarm type
// enum.
constexpr int kRegular = 0;
constexpr int kSnoozed = 1;

} // namespace

QVariant AlarmValueConverter::ConvertBack(const QVariant&, QMetaType, const QVariant&, const QString&) const
{
    throw NotImplementedError(QStringLiteral("ConvertBack is not supported"));
}

int AlarmTypeFromVariant(const QVariant& value)
{
    const QMetaType type = value.metaType();
    if (type.flags().testFlag(QMetaType::IsEnumeration) || type == QMetaType::fromType<int>()) {
        const int v = value.toInt();
        // Any enum type gets this far, but only 0 and 1 return; a 2 falls through to the throw
        // below, as does a name in different case such as "snoozed".
        if (v == kRegular || v == kSnoozed) return v;
    } else if (type == QMetaType::fromType<QString>()) {
        const QString s = value.toString();
        if (s == QLatin1String("Regular")) return kRegular;
        if (s == QLatin1String("Snoozed")) return kSnoozed;
    }
    throw Platform::InvalidCastError(QStringLiteral("not an alarm type"));
}

QVariant AlarmStateToImage::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return QUrl(boolInput(value, "AlarmStateToImage") ? QStringLiteral("ms-appx:///Assets/Images/AlarmEnabled.png")
                                                      : QStringLiteral("ms-appx:///Assets/Images/AlarmDisabled.png"));
}

QVariant AlarmTypeToIcon::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return QUrl(AlarmTypeFromVariant(value) == kSnoozed ? QStringLiteral("ms-appx:///Assets/Images/snoozedalarm.png")
                                                        : QStringLiteral("ms-appx:///Assets/Images/regularalarm.png"));
}

QVariant AlarmListLengthToVisibility::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // Text and byte arrays are ruled out by type before the iterable test, so they count as no
    // list whatever their length.
    if (!value.isValid() || value.isNull() || value.metaType() == QMetaType::fromType<QString>()
        || value.metaType() == QMetaType::fromType<QByteArray>() || !value.canConvert<QSequentialIterable>())
        return true;
    const QSequentialIterable list = value.value<QSequentialIterable>();
    return !(list.size() > 0);
}

QVariant AlarmStateToOpacity::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    return boolInput(value, "AlarmStateToOpacity") ? 1.0 : 0.4;
}

QVariant StationTypeToIcon::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    std::optional<NetRadio::StationType> type;
    // An int is parsed as its digits, so 1 reaches ParseStationType as "1". When the type stays
    // empty, neither comparison below matches and the null QVariant is returned.
    if (value.metaType() == QMetaType::fromType<NetRadio::StationType>()) type = value.value<NetRadio::StationType>();
    else if (value.metaType() == QMetaType::fromType<int>() || value.metaType() == QMetaType::fromType<QString>())
        type = NetRadio::ParseStationType(value.toString());
    if (type == NetRadio::StationType::BuiltIn) return QUrl(QStringLiteral("ms-appx:///Assets/Images/builtinstation.png"));
    if (type == NetRadio::StationType::Custom) return QUrl(QStringLiteral("ms-appx:///Assets/Images/customstation.png"));
    return {};
}

} // namespace CommonFiles::Converters

namespace AlarmOps::Converters {

QVariant AlarmTypeToVisibility::Convert(const QVariant& value, QMetaType, const QVariant&, const QString&) const
{
    // The 1 is kSnoozed; change the two together.
    return CommonFiles::Converters::AlarmTypeFromVariant(value) != 1;
}

} // namespace AlarmOps::Converters
