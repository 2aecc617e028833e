#pragma once
#include <QQuickItem>
#include <QStringList>

// Code-behind of DialogHost.qml: shows the message dialog at the head of App's dialog queue,
// one at a time.
class DialogHost : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(DialogHostBase)
    Q_PROPERTY(bool isOpen READ IsOpen NOTIFY DialogChanged)
    Q_PROPERTY(QString title READ Title NOTIFY DialogChanged)
    Q_PROPERTY(QString content READ Content NOTIFY DialogChanged)
    Q_PROPERTY(QStringList commands READ Commands NOTIFY DialogChanged)
    Q_PROPERTY(int defaultIndex READ DefaultIndex NOTIFY DialogChanged)
public:
    explicit DialogHost(QQuickItem* parent = nullptr);

    bool IsOpen() const;
    QString Title() const;
    QString Content() const;
    QStringList Commands() const;
    int DefaultIndex() const;

    // A command was chosen (its index), or the dialog was closed without one (-1).
    Q_INVOKABLE void Choose(int index);
    // Enter: the default command.
    Q_INVOKABLE void ChooseDefault() { Choose(DefaultIndex()); }

signals:
    void DialogChanged();
};
