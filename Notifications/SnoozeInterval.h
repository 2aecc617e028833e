/*
 * The values are positions in the list of choices, not minutes.
 */
#pragma once

namespace Notifications {

enum class SnoozeInterval { FiveMins = 0, TenMins = 1, FifteenMins = 2, ThirtyMins = 3, OneHour = 4 };

} // namespace Notifications
