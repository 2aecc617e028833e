#pragma once
#include <QString>

namespace AlarmOps::Models {

// An exchange rate: BaseCurrencyValue units of the base currency buy TargetCurrencyValue units
// of the target currency (both decimal texts in the C locale).
struct Currency {
    QString BaseCurrencyValue;
    QString TargetCurrencyValue;
    QString Error;
    bool Icc = false;
    QString BaseCurrencyCode;
    QString TargetCurrencyCode;
};

} // namespace AlarmOps::Models
