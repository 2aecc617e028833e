/*
 * Registers a sub view type with QML that adds nothing of its own to SubViewBase.
 */
#pragma once
#include "AlarmOps/Interfaces/SubViewBase.h"

#include <QtQml/qqmlregistration.h>

// An empty sub view (markup only).
class BlankBackground : public AlarmOps::Interfaces::SubViewBase {
    Q_OBJECT
    QML_NAMED_ELEMENT(BlankBackgroundBase)
public:
    explicit BlankBackground(QQuickItem* parent = nullptr) : SubViewBase(parent) {}
};
