#pragma once
#include "AlarmOps/Interfaces/SubViewType.h"

#include <QMetaType>

namespace AlarmOps::Interfaces {

// Carried by a sub view's close and refresh events: the kind of view that raised them.
class SubViewEventArgs {
    Q_GADGET
    Q_PROPERTY(AlarmOps::Interfaces::SubViewType SubViewType MEMBER m_subViewType)
public:
    SubViewEventArgs() = default;
    explicit SubViewEventArgs(Interfaces::SubViewType type) : m_subViewType(type) {}
    Interfaces::SubViewType GetSubViewType() const { return m_subViewType; }
    void SetSubViewType(Interfaces::SubViewType type) { m_subViewType = type; }
    bool operator==(const SubViewEventArgs&) const = default;

private:
    Interfaces::SubViewType m_subViewType = Interfaces::SubViewType::Unknown;
};

} // namespace AlarmOps::Interfaces

Q_DECLARE_METATYPE(AlarmOps::Interfaces::SubViewEventArgs)
