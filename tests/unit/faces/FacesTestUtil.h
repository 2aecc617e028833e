#pragma once
// Small helpers of the faces tests: QML objects by name and a face built from inline markup.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>
#include <memory>

namespace FacesTest {

inline QObject* el(QObject* root, const char* name) { return root ? root->findChild<QObject*>(QLatin1String(name)) : nullptr; }
inline QQuickItem* item(QObject* root, const char* name) { return qobject_cast<QQuickItem*>(el(root, name)); }

// `type` of the Velmora module built from markup (not shown in a window).
template <typename T> std::unique_ptr<T> create(QQmlEngine& engine, const QString& type)
{
    QQmlComponent c(&engine);
    c.setData(QStringLiteral("import Velmora\n%1 {}").arg(type).toUtf8(), QUrl(QStringLiteral("qrc:/faces-test.qml")));
    QObject* o = c.create();
    if (!o) qWarning() << c.errors();
    auto* t = qobject_cast<T*>(o);
    if (!t) delete o;
    return std::unique_ptr<T>(t);
}

} // namespace FacesTest
