#pragma once
#include <QCoroTask>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace Velmora::Views::Modals {

// Base of the modal dialogs whose markup root is the code-behind and holds one Dialog: created
// over the host's window, opened by ShowAsync, which completes when the dialog has closed.
// The markup calls ContentDialog_Closed from the Dialog's onClosed.
class ContentDialog : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
public:
    using QQuickItem::QQuickItem;

    // Opens the dialog and completes when it has closed.
    QCoro::Task<> ShowAsync();
    bool IsOpen() const;
    Q_INVOKABLE virtual void ContentDialog_Closed();
    Q_INVOKABLE QString GetString(const QString& key) const;

    // Creates the markup at qrcUrl over the window of `host` (a view's item); null when the
    // markup cannot be created or its root is not a T.
    template <typename T>
    static T* CreateOver(QQuickItem* host, const char* qrcUrl)
    {
        QQuickItem* item = CreateItem(host, QString::fromLatin1(qrcUrl));
        auto* d = qobject_cast<T*>(item);
        if (item && !d) delete item;
        return d;
    }

signals:
    void Closed();

protected:
    // The Dialog of the markup (objectName dialogName).
    QObject* dialog() const;
    void setDialogName(const QString& name) { _dialogName = name; }
    void hide();

public:
    // The markup's root item, created in the context of `host` and laid over its window.
    static QQuickItem* CreateItem(QQuickItem* host, const QString& qrcUrl);

private:
    QString _dialogName;
};

} // namespace Velmora::Views::Modals
