#pragma once
#include <QObject>

namespace AlarmOps::Interfaces {
Q_NAMESPACE

// The kinds of view the main page hosts in its content area.
enum class SubViewType { ClockView, Alarms, WorldClocks, Calendar, Themes, Settings, Unknown };
Q_ENUM_NS(SubViewType)

} // namespace AlarmOps::Interfaces
