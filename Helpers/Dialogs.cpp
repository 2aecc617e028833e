/*
 * Builds descriptions of two-choice message dialogs without showing them. The caller gets the
 * dialog and, through the reference parameters, the same command objects that its list holds, so a
 * chosen command can be recognised by pointer.
 */
#include "Helpers/Dialogs.h"

namespace Helpers {

MessageDialog Dialogs::GetYesNoMessageDialog(const QString& title, const QString& content, const QString& yes,
                                             const QString& no, bool yesIsDefault, UICommandPtr& yesCommand,
                                             UICommandPtr& noCommand)
{
    MessageDialog d;
    d.Title = title;
    d.Content = content;
    noCommand = std::make_shared<UICommand>(UICommand{no, no});
    yesCommand = std::make_shared<UICommand>(UICommand{yes, yes});
    // This order is tied to DefaultCommandIndex below; swapping the two lines would swap the
    // default.
    d.Commands.append(noCommand);
    d.Commands.append(yesCommand);
    d.DefaultCommandIndex = yesIsDefault ? 1 : 0;
    return d;
}

MessageDialog Dialogs::GetOkCancelMessageDialog(const QString& title, const QString& content, const QString& ok,
                                                const QString& cancel, bool okIsDefault, UICommandPtr& okCommand,
                                                UICommandPtr& cancelCommand)
{
    // Ok and okCommand take the yes position, so ok sits at index 1.
    return GetYesNoMessageDialog(title, content, ok, cancel, okIsDefault, okCommand, cancelCommand);
}

} // namespace Helpers
