#pragma once
#include "AlarmOps/Models/WorldClock.h"
#include "AlarmOps/ViewModels/MenuBarViewModel.h"
#include "AlarmOps/ViewModels/WorldClockViewModel.h"

#include <QtQml/qqmlregistration.h>

// Types of the lower libraries that the views' properties expose, made known to QML (so the
// markup's uses of them are type-checked); none of them is created from QML.
struct MenuBarViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AlarmOps::ViewModels::MenuBarViewModel)
    QML_ANONYMOUS
};

struct WorldClockViewModelForeign {
    Q_GADGET
    QML_FOREIGN(AlarmOps::ViewModels::WorldClockViewModel)
    QML_ANONYMOUS
};

struct WorldClockForeign {
    Q_GADGET
    QML_FOREIGN(AlarmOps::Models::WorldClock)
    QML_ANONYMOUS
};
