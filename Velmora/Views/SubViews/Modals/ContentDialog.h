#pragma once
#include <QCoroTask>
#include <QList>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace Velmora::Views::SubViews::Modals {

// Base of the content dialogs that ask for input over a view, modal over the host's window.
// Its markup is one of two kinds:
// - a card of its own (a ContentDialogFrame inside the root): the dialog shows from its
//   creation until it is hidden (primary command after a valid input, secondary command, Escape);
// - a Dialog popup named by setDialogName: ShowAsync opens it, and the markup reports its
//   closing with ContentDialog_Closed from the Dialog's onClosed.
// Either way ShowAsync completes when the dialog has closed, and Closed is raised then.
class ContentDialog : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ Title NOTIFY titleChanged)
public:
    explicit ContentDialog(QQuickItem* parent = nullptr);

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    bool IsOpen() const;
    // Closes the dialog; Closed follows.
    void Hide();
    // Opens a popup dialog; completes when the dialog has closed (at once when it already has).
    QCoro::Task<> ShowAsync();

    // The secondary command: the dialog closes without a result.
    Q_INVOKABLE void ContentDialog_SecondaryButtonClick() { Hide(); }
    // The dialog has closed: raises Closed.
    Q_INVOKABLE virtual void ContentDialog_Closed();
    // A resource text; `fallback` when the key has none.
    Q_INVOKABLE QString text(const QString& key, const QString& fallback = {}) const;
    Q_INVOKABLE QString GetString(const QString& key) const { return text(key); }

    // Builds the markup at `url` over the window of `host` (a view's item; the dialog lives as
    // long as the host at the most). `init` runs on the new dialog before its markup completes,
    // that is before its loaded handler. Null (logged) when the markup cannot be built or its
    // root is not a ContentDialog.
    static ContentDialog* CreateOver(QQuickItem* host, const QUrl& url, const std::function<void(ContentDialog&)>& init = {});
    // The same for a root of type T; null when it is not one.
    template <typename T>
    static T* CreateOver(QQuickItem* host, const char* url)
    {
        ContentDialog* dialog = CreateOver(host, QUrl(QString::fromLatin1(url)));
        auto* d = qobject_cast<T*>(dialog);
        if (dialog && !d) delete dialog;
        return d;
    }

signals:
    void Closed();
    void titleChanged();

protected:
    // The markup's Dialog popup is the element of that objectName.
    void setDialogName(const QString& name) { m_dialogName = name; }
    QObject* dialog() const;
    void hide() { Hide(); }

    // One text of each row, for a combo box's items.
    template <class Row> static QStringList Texts(const QList<Row>& rows, QString Row::*member)
    {
        QStringList texts;
        texts.reserve(rows.size());
        for (const Row& row : rows) texts.append(row.*member);
        return texts;
    }

    QVariant elementProperty(const char* element, const char* property) const;
    void setElementProperty(const char* element, const char* property, const QVariant& value) const;

private:
    QString m_title;
    QString m_dialogName;
    bool m_open = true;   // a dialog of its own card: shown until hidden
};

} // namespace Velmora::Views::SubViews::Modals
