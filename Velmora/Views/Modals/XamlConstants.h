/*
 * Gathers fixed layout margins as compile-time constants that are read without creating an object.
 */
#pragma once
#include <QMarginsF>

// Layout margins (left, top, right, bottom) for views.
struct XamlConstants {
    static constexpr QMarginsF MainClockMarginTimeZoneEnabled{0, 0, 0, 0};
    static constexpr QMarginsF TimeZoneClockMargin{0, 20, 0, 20};
    static constexpr QMarginsF FeedsGridMargin{0, 20, 0, 20};
    static constexpr QMarginsF FeedsGridMarginTimeZoneEnabled{0, 0, 0, 20};
    static constexpr QMarginsF TimeZoneAndFeedsMargin{0, 10, 10, 0};
    // This margin and the next differ only at the bottom, 10 against 120.
    static constexpr QMarginsF ListsPageAppbarClosedGridMargin{120, 0, 0, 10};
    static constexpr QMarginsF ListsPageAppbarOpenGridMargin{120, 0, 0, 120};
};
