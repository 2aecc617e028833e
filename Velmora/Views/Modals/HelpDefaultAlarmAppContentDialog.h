#pragma once
#include <QCoroTask>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Help text about how alarms ring while the window is closed. Markup only, apart from the
// button handlers (which do nothing; the dialog closes by its buttons' default behaviour).
class HelpDefaultAlarmAppContentDialog : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(HelpDefaultAlarmAppContentDialogBase)
public:
    explicit HelpDefaultAlarmAppContentDialog(QQuickItem* parent = nullptr);

    Q_INVOKABLE void ContentDialog_PrimaryButtonClick() {}
    Q_INVOKABLE void ContentDialog_SecondaryButtonClick() {}
    Q_INVOKABLE QString GetString(const QString& key) const;

    // Opens the dialog and completes when it has closed.
    QCoro::Task<> ShowAsync();

signals:
    void Closed();

protected:
    void componentComplete() override;

private:
    void connectDialog();
    bool m_connected = false;
};
