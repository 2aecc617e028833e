#pragma once
#include "Platform/Errors.h"

#include <QMetaType>
#include <QString>
#include <QUrl>
#include <QVariant>

// Value converters of the alarms list: alarm values -> images, visibility and opacity.
// Visibility is answered as a bool (true = visible, false = collapsed). A value of another kind
// than the one a converter takes fails with Platform::InvalidCastError; the reverse conversion
// is not supported and fails with NotImplementedError.

namespace CommonFiles::Converters {

class NotImplementedError : public Platform::PlatformError {
    using Platform::PlatformError::PlatformError;
};

// The common shape of the five converters (the model -> view direction only).
class AlarmValueConverter {
public:
    virtual ~AlarmValueConverter() = default;
    virtual QVariant Convert(const QVariant& value, QMetaType targetType = {}, const QVariant& parameter = {},
                             const QString& language = {}) const = 0;
    QVariant ConvertBack(const QVariant& value, QMetaType targetType = {}, const QVariant& parameter = {},
                         const QString& language = {}) const;
};

// bool (IsOn) -> "ms-appx:///Assets/Images/AlarmEnabled.png" / ".../AlarmDisabled.png"
class AlarmStateToImage : public AlarmValueConverter {
public:
    QVariant Convert(const QVariant& value, QMetaType = {}, const QVariant& = {}, const QString& = {}) const override;
};

// AlarmType -> "ms-appx:///Assets/Images/snoozedalarm.png" for Snoozed, else ".../regularalarm.png"
class AlarmTypeToIcon : public AlarmValueConverter {
public:
    QVariant Convert(const QVariant& value, QMetaType = {}, const QVariant& = {}, const QString& = {}) const override;
};

// list of alarms -> collapsed (false) with at least one alarm; visible (true) otherwise,
// also for no list or a value of another kind.
class AlarmListLengthToVisibility : public AlarmValueConverter {
public:
    QVariant Convert(const QVariant& value, QMetaType = {}, const QVariant& = {}, const QString& = {}) const override;
};

// bool (IsOn) -> 1.0 / 0.4
class AlarmStateToOpacity : public AlarmValueConverter {
public:
    QVariant Convert(const QVariant& value, QMetaType = {}, const QVariant& = {}, const QString& = {}) const override;
};

// StationType -> "ms-appx:///Assets/Images/builtinstation.png" for BuiltIn, ".../customstation.png"
// for Custom (the enum, its value or its member name); null for any other value.
class StationTypeToIcon : public AlarmValueConverter {
public:
    QVariant Convert(const QVariant& value, QMetaType = {}, const QVariant& = {}, const QString& = {}) const override;
};

// Reads an AlarmType from a converter input: the enum itself, its value (0, 1) or its member name.
// Throws InvalidCastError for anything else.
int AlarmTypeFromVariant(const QVariant& value);

} // namespace CommonFiles::Converters

namespace AlarmOps::Converters {

// AlarmType -> collapsed (false) for Snoozed, visible (true) otherwise
class AlarmTypeToVisibility : public CommonFiles::Converters::AlarmValueConverter {
public:
    QVariant Convert(const QVariant& value, QMetaType = {}, const QVariant& = {}, const QString& = {}) const override;
};

} // namespace AlarmOps::Converters
