#pragma once
#include "Platform/Errors.h"

#include <QColor>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <chrono>

// Value converters between model values and what views show. Each takes the value (the target
// type, parameter and language are accepted and ignored). A value of the wrong kind throws
// Platform::InvalidCastError (or FormatError for unparsable text); an unsupported direction throws
// NotImplementedError. "Null" is an invalid or null QVariant.
namespace Helpers::ValueConverters {

enum class Visibility { Visible, Collapsed };

// A duration, the time span of the converters (text form "[-][d.]hh:mm:ss[.fffffff]").
using TimeSpan = std::chrono::milliseconds;
// Parses the text form of a time span ("01:30", "00:01:30", "1.02:03:04.5"); throws FormatError.
TimeSpan ParseTimeSpan(const QString& text);
// The text form of a time span: "hh:mm:ss", with "d." before it when a day or more.
QString TimeSpanToString(TimeSpan span);

class NotImplementedError : public Platform::PlatformError {
public:
    NotImplementedError() : Platform::PlatformError(QStringLiteral("The conversion is not supported")) {}
};

class IValueConverter {
public:
    virtual ~IValueConverter() = default;
    virtual QVariant Convert(const QVariant& value, QMetaType targetType = {}, const QVariant& parameter = {},
                             const QString& language = {}) const = 0;
    virtual QVariant ConvertBack(const QVariant& value, QMetaType targetType = {}, const QVariant& parameter = {},
                                 const QString& language = {}) const = 0;
};

#define VELMORA_VALUE_CONVERTER(Name)                                                                             \
    class Name : public IValueConverter {                                                                         \
    public:                                                                                                       \
        QVariant Convert(const QVariant& value, QMetaType targetType = {}, const QVariant& parameter = {},         \
                         const QString& language = {}) const override;                                            \
        QVariant ConvertBack(const QVariant& value, QMetaType targetType = {}, const QVariant& parameter = {},     \
                             const QString& language = {}) const override;                                        \
    };

// Used by the views.
VELMORA_VALUE_CONVERTER(BoolToVisibility)
VELMORA_VALUE_CONVERTER(BoolToReverseVisibility)
VELMORA_VALUE_CONVERTER(StringToUpperCase)
VELMORA_VALUE_CONVERTER(NumberToTwoDigitsString)
VELMORA_VALUE_CONVERTER(StringToVisibility)
VELMORA_VALUE_CONVERTER(NullToReverseVisibility)
VELMORA_VALUE_CONVERTER(TimeSpanToSliderPosition)
VELMORA_VALUE_CONVERTER(TimeSpanToHHMMSS)
VELMORA_VALUE_CONVERTER(ReturnHalfOfValue)
// Further converters.
VELMORA_VALUE_CONVERTER(NullToVisibility)
VELMORA_VALUE_CONVERTER(BoolToYesNoString)
VELMORA_VALUE_CONVERTER(BoolToImagesMessage)
VELMORA_VALUE_CONVERTER(ColorToSolidColorBrush)
VELMORA_VALUE_CONVERTER(DateTimeToLongDateTimeString)
VELMORA_VALUE_CONVERTER(MillisecondsToHoursMinutesSeconds)
VELMORA_VALUE_CONVERTER(SecondsToHoursMinutesSeconds)
VELMORA_VALUE_CONVERTER(StringUrlToImageUri)
VELMORA_VALUE_CONVERTER(RatingToRatingImage)

#undef VELMORA_VALUE_CONVERTER

// A solid colour brush: what ColorToSolidColorBrush gives.
struct SolidColorBrush {
    QColor Color;
};

} // namespace Helpers::ValueConverters

Q_DECLARE_METATYPE(Helpers::ValueConverters::Visibility)
Q_DECLARE_METATYPE(Helpers::ValueConverters::TimeSpan)
Q_DECLARE_METATYPE(Helpers::ValueConverters::SolidColorBrush)
