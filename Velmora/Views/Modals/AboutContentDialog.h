#pragma once
#include <QCoroTask>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The About dialog: the installed version and a short description.
class AboutContentDialog : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(AboutContentDialogBase)
public:
    explicit AboutContentDialog(QQuickItem* parent = nullptr);

    Q_INVOKABLE void AboutContentDialog_Loaded();
    // Hides the dialog (its secondary button and its close button).
    Q_INVOKABLE void ClosePopup_Click();
    Q_INVOKABLE QString GetString(const QString& key) const;

    // Opens the dialog and completes when it has closed.
    QCoro::Task<> ShowAsync();
    bool IsOpen() const;

    // "Current Version: " + major.minor.revision of a version "major.minor.build.revision"
    // (missing parts count as 0): 2.3.4.5 gives 2.3.5.
    static QString VersionLine(const QString& version);
    // Creates the dialog over `host` (the window's content item), shows it and waits until it closes.
    static QCoro::Task<> ShowAboutAsync(QQuickItem* host);

signals:
    void Closed();

protected:
    void componentComplete() override;

private:
    void connectDialog();
    bool m_connected = false;
    QObject* dialog() const;
};
