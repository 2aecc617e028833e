#pragma once
#include <QObject>
#include <QQuickItem>

namespace Helpers::UI::XamlTools {
// The nearest ancestor (through the object parents) whose class is exactly T, not a subclass;
// the search stops at the first parent that is not a visual item.
template <typename T>
QQuickItem* GetParentElement(QQuickItem* child)
{
    QObject* current = child;
    while (current && current->parent()) {
        QObject* parent = current->parent();
        if (parent->metaObject() == &T::staticMetaObject) return qobject_cast<QQuickItem*>(parent);
        if (!qobject_cast<QQuickItem*>(parent)) return nullptr;
        current = parent;
    }
    return nullptr;
}
} // namespace Helpers::UI::XamlTools
