#pragma once
#include "FBApi/FB.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// For the settings view's login command: whether the login can be offered in this run, and
// the text saying why not (bind the command's enabled state and its tool tip to these).
class FacebookLoginState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool loginAvailable READ loginAvailable CONSTANT)
    Q_PROPERTY(QString loginUnavailableReason READ loginUnavailableReason CONSTANT)
public:
    using QObject::QObject;
    bool loginAvailable() const { return FBApi::FB::IsLoginAvailable(); }
    QString loginUnavailableReason() const { return FBApi::FB::LoginUnavailableReason(); }
};
