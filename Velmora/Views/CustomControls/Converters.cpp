/*
 * Lets markup call the C++ value converters as plain functions. Each method builds a temporary
 * converter and hands it to run, which unwraps the argument, converts it and turns Visibility and
 * TimeSpan results into a bool and a string. No state is kept between calls.
 */
#include "Velmora/Views/CustomControls/Converters.h"
#include "Helpers/Converters/ValueConverters.h"
#include "Platform/Log.h"

#include <QJSValue>

using namespace Helpers::ValueConverters;

namespace {

// QML hands over numbers as doubles, null/undefined as invalid or null variants.
QVariant normalised(const QVariant& v)
{
    // An argument can arrive wrapped as a JavaScript value; the converters get the plain variant
    // inside it.
    if (v.metaType() == QMetaType::fromType<QJSValue>()) return v.value<QJSValue>().toVariant();
    return v;
}

QVariant run(const IValueConverter& c, const QVariant& value, bool back = false)
{
    try {
        QVariant out = back ? c.ConvertBack(normalised(value)) : c.Convert(normalised(value));
        // The enum becomes a bool that fits an item's visible property: Visibility::Visible gives
        // true, another value false.
        if (out.metaType() == QMetaType::fromType<Visibility>()) return out.value<Visibility>() == Visibility::Visible;
        if (out.metaType() == QMetaType::fromType<TimeSpan>()) return TimeSpanToString(out.value<TimeSpan>());
        return out;
    } catch (const Platform::PlatformError& e) {
        // A refused value is logged and answered with an empty variant; exceptions of unrelated
        // types pass through.
        qCWarning(Platform::Log::Shell(), "Value converter: %s", e.what());
        return {};
    }
}

} // namespace

QVariant Converters::boolToVisibility(const QVariant& v) const { return run(BoolToVisibility(), v); }
QVariant Converters::boolToReverseVisibility(const QVariant& v) const { return run(BoolToReverseVisibility(), v); }
QVariant Converters::stringToUpperCase(const QVariant& v) const { return run(StringToUpperCase(), v); }
QVariant Converters::numberToTwoDigitsString(const QVariant& v) const { return run(NumberToTwoDigitsString(), v); }
QVariant Converters::stringToVisibility(const QVariant& v) const { return run(StringToVisibility(), v); }
QVariant Converters::nullToReverseVisibility(const QVariant& v) const { return run(NullToReverseVisibility(), v); }
QVariant Converters::timeSpanToSliderPosition(const QVariant& v) const { return run(TimeSpanToSliderPosition(), v); }
// The final true selects ConvertBack, so this runs the converter of timeSpanToSliderPosition in
// reverse.
QVariant Converters::sliderPositionToTimeSpan(const QVariant& s) const { return run(TimeSpanToSliderPosition(), s, true); }
QVariant Converters::timeSpanToHHMMSS(const QVariant& v) const { return run(TimeSpanToHHMMSS(), v); }
QVariant Converters::returnHalfOfValue(const QVariant& v) const { return run(ReturnHalfOfValue(), v); }
