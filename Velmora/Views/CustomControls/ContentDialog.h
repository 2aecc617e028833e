#pragma once
#include <QCoroTask>
#include <QQuickItem>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>
#include <functional>

// Base of the content dialogs that ask for input over a view: shown from its creation until it
// is hidden (primary button after a valid input, secondary button, Escape), modal over its host.
// Its markup places a ContentDialogFrame (title, content, the two buttons) inside the root.
class ContentDialog : public QQuickItem {
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(QString title READ Title NOTIFY titleChanged)
public:
    explicit ContentDialog(QQuickItem* parent = nullptr);

    QString Title() const { return m_title; }
    void SetTitle(const QString& title);
    bool IsOpen() const { return m_open; }
    // Closes the dialog and raises Closed (once).
    void Hide();
    // Completes when the dialog has closed (at once when it already has).
    QCoro::Task<> ShowAsync();

    // The secondary button: the dialog closes without a result.
    Q_INVOKABLE void ContentDialog_SecondaryButtonClick() { Hide(); }
    Q_INVOKABLE QString text(const QString& key, const QString& fallback = {}) const;

signals:
    void Closed();
    void titleChanged();

protected:
    // Builds the markup at `url` over `host` (filling it, above its other children); `init` runs
    // on the new dialog before its markup completes, that is before its loaded handler. Null
    // (logged) when the markup cannot be built or its root is not a ContentDialog.
    static ContentDialog* CreateOver(QQuickItem* host, const QUrl& url, const std::function<void(ContentDialog&)>& init);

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
    bool m_open = true;
};
