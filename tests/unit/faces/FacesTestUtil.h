#pragma once
// Small helpers of the faces tests: QML objects by name and a face built from inline markup.
#include "ClockFaceHost.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QtTest>
#include <memory>

namespace FacesTest {

inline QObject* el(QObject* root, const char* name) { return root ? root->findChild<QObject*>(QLatin1String(name)) : nullptr; }
inline QQuickItem* item(QObject* root, const char* name) { return qobject_cast<QQuickItem*>(el(root, name)); }

using TestSupport::CreateFace;

} // namespace FacesTest
