#pragma once
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// The header strip at the top of every sub view: title, optional action and help buttons, close
// button and a separator. The properties read and write the named elements of the markup.
class SubViewHeader : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SubViewHeaderBase)
    Q_PROPERTY(QString headerTitle READ HeaderTitle WRITE SetHeaderTitle NOTIFY headerChanged)
    Q_PROPERTY(bool showSeparator READ ShowSeparator WRITE SetShowSeparator NOTIFY headerChanged)
    Q_PROPERTY(bool showActionButton READ ShowActionButton WRITE SetShowActionButton NOTIFY headerChanged)
    Q_PROPERTY(bool showHelpButton READ ShowHelpButton WRITE SetShowHelpButton NOTIFY headerChanged)
    Q_PROPERTY(QString actionButtonTitle READ ActionButtonTitle WRITE SetActionButtonTitle NOTIFY headerChanged)
    Q_PROPERTY(QString actionButtonIcon READ ActionButtonIcon WRITE SetActionButtonIcon NOTIFY headerChanged)
public:
    explicit SubViewHeader(QQuickItem* parent = nullptr);

    QString HeaderTitle() const;
    void SetHeaderTitle(const QString& title);
    bool ShowSeparator() const;
    void SetShowSeparator(bool show);
    bool ShowActionButton() const;
    void SetShowActionButton(bool show);
    bool ShowHelpButton() const;
    void SetShowHelpButton(bool show);
    QString ActionButtonTitle() const;
    void SetActionButtonTitle(const QString& title);
    // The button's glyph; null when it has none.
    QString ActionButtonIcon() const;
    void SetActionButtonIcon(const QString& icon);

    Q_INVOKABLE void BtnAction_Click();
    Q_INVOKABLE void BtnClose_Click();

signals:
    void CloseClicked();
    void ActionButtonClicked();
    void headerChanged();

protected:
    void componentComplete() override;

private:
    QObject* element(const char* name) const;
    void setElement(const char* name, const char* property, const QVariant& value);
    bool m_complete = false;
    // Values written before the markup exists.
    QString m_title, m_actionTitle, m_actionIcon;
    bool m_showSeparator = true, m_showAction = false, m_showHelp = false;
};
