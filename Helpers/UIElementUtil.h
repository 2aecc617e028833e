#pragma once
#include <QQuickItem>
#include <qcoro/qcorogenerator.h>

namespace Helpers {

class UIElementUtil {
public:
    // Lazily walks the visual tree below `root` depth first: each child in index order is yielded
    // if it is a T, then everything found below it. A null root yields nothing; the root never.
    template <typename T>
    static QCoro::Generator<T*> FindVisualChildren(QQuickItem* root)
    {
        if (!root) co_return;
        const QList<QQuickItem*> children = root->childItems();
        for (QQuickItem* child : children) {
            if (T* match = qobject_cast<T*>(child)) co_yield match;
            for (T* below : FindVisualChildren<T>(child)) co_yield below;
        }
    }
};

} // namespace Helpers
