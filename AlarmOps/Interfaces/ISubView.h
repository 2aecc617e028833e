#pragma once
#include "AlarmOps/Interfaces/SubViewType.h"

#include <QCoroTask>

class QObject;

namespace AlarmOps::Interfaces {

// The contract of every view the main page hosts. The four events (LoadViewCompletedEvent,
// UnLoadViewCompletedEvent, CloseViewEvent, RefreshDependentData) are signals of SubViewBase,
// reached through AsObject().
class ISubView {
public:
    virtual ~ISubView() = default;
    virtual void LoadView(SubViewType type) = 0;
    virtual void UnLoadView() = 0;
    virtual bool CloseSubPopup() = 0;
    virtual QCoro::Task<bool> Save() = 0;
    virtual QObject* AsObject() = 0;
};

} // namespace AlarmOps::Interfaces
