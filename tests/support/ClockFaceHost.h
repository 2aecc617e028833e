#pragma once
// A clock face (or another item type of the Velmora module) built from one line of markup, not
// shown in a window.
#include <QQmlComponent>
#include <QQmlEngine>
#include <QUrl>
#include <QtDebug>
#include <memory>

namespace TestSupport {

// `type` of the Velmora module; null (with the QML errors logged) when it cannot be built or is
// not a T.
template <typename T> std::unique_ptr<T> CreateFace(QQmlEngine& engine, const QString& type)
{
    QQmlComponent c(&engine);
    c.setData(QStringLiteral("import Velmora\n%1 {}").arg(type).toUtf8(), QUrl(QStringLiteral("qrc:/face-test.qml")));
    QObject* o = c.create();
    if (!o) qWarning() << c.errors();
    auto* t = qobject_cast<T*>(o);
    if (!t) delete o;
    return std::unique_ptr<T>(t);
}

} // namespace TestSupport
