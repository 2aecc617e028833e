#pragma once

// Forward declarations of records defined elsewhere, for headers that only hold pointers to them.
namespace AlarmOps::Models {
class Alarm;
struct Preferences;
} // namespace AlarmOps::Models

namespace Weather::Models {
class CurrentConditionOverview;
} // namespace Weather::Models
