/*
 * Links a header's properties to named elements of its markup. Each setter stores its value in a
 * member, writes it to the element if that exists and raises headerChanged. The getters prefer the
 * element and use the member only when the element is not found. componentComplete replays the
 * members, since values set during creation may have come before their elements existed. Button
 * clicks are passed on as signals.
 */
#include "Velmora/Views/CustomControls/SubViewHeader.h"


SubViewHeader::SubViewHeader(QQuickItem* parent) : QQuickItem(parent) {}

void SubViewHeader::componentComplete()
{
    QQuickItem::componentComplete();
    m_complete = true;
    // The markup is in place: action and help collapsed, separator shown, then what was set.
    setElement("TbSectionHeaderTitle", "text", m_title);
    // Written without a test, so these flags replace what the markup itself set; the action title
    // and icon below leave the markup's own value when empty.
    setElement("BtnAction", "visible", m_showAction);
    setElement("BtnHelp", "visible", m_showHelp);
    setElement("Separator", "visible", m_showSeparator);
    // Goes through the setter, so headerChanged is raised here as well.
    if (!m_actionTitle.isEmpty()) SetActionButtonTitle(m_actionTitle);
    if (!m_actionIcon.isEmpty()) setElement("BtnAction", "text", m_actionIcon);
}

QObject* SubViewHeader::element(const char* name) const { return findChild<QObject*>(QLatin1String(name)); }

void SubViewHeader::setElement(const char* name, const char* property, const QVariant& value)
{
    if (QObject* e = element(name)) e->setProperty(property, value);
}

QString SubViewHeader::HeaderTitle() const
{
    if (QObject* e = element("TbSectionHeaderTitle")) return e->property("text").toString();
    return m_title;
}

void SubViewHeader::SetHeaderTitle(const QString& title)
{
    m_title = title;
    setElement("TbSectionHeaderTitle", "text", title);
    emit headerChanged();
}

bool SubViewHeader::ShowSeparator() const
{
    // If the element is a Quick item, visible reads as its effective visibility, so the answer is
    // false while an ancestor is hidden, even after SetShowSeparator(true).
    if (QObject* e = element("Separator")) return e->property("visible").toBool();
    return m_showSeparator;
}

void SubViewHeader::SetShowSeparator(bool show)
{
    m_showSeparator = show;
    setElement("Separator", "visible", show);
    emit headerChanged();
}

bool SubViewHeader::ShowActionButton() const
{
    if (QObject* e = element("BtnAction")) return e->property("visible").toBool();
    return m_showAction;
}

void SubViewHeader::SetShowActionButton(bool show)
{
    m_showAction = show;
    setElement("BtnAction", "visible", show);
    emit headerChanged();
}

bool SubViewHeader::ShowHelpButton() const
{
    if (QObject* e = element("BtnHelp")) return e->property("visible").toBool();
    return m_showHelp;
}

void SubViewHeader::SetShowHelpButton(bool show)
{
    m_showHelp = show;
    setElement("BtnHelp", "visible", show);
    emit headerChanged();
}

QString SubViewHeader::ActionButtonTitle() const
{
    if (QObject* e = element("BtnAction")) return e->property("actionTitle").toString();
    return m_actionTitle;
}

void SubViewHeader::SetActionButtonTitle(const QString& title)
{
    m_actionTitle = title;
    // The markup binds the button's accessible name to actionTitle.
    setElement("BtnAction", "actionTitle", title);
    emit headerChanged();
}

QString SubViewHeader::ActionButtonIcon() const
{
    if (QObject* e = element("BtnAction")) {
        const QString text = e->property("text").toString();
        // Turns empty text into a null string, so a caller can test isNull for a missing icon.
        return text.isEmpty() ? QString() : text;
    }
    return m_actionIcon.isEmpty() ? QString() : m_actionIcon;
}

void SubViewHeader::SetActionButtonIcon(const QString& icon)
{
    m_actionIcon = icon;
    setElement("BtnAction", "text", icon);
    emit headerChanged();
}

void SubViewHeader::BtnAction_Click() { emit ActionButtonClicked(); }

void SubViewHeader::BtnClose_Click() { emit CloseClicked(); }
