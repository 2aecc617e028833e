#pragma once
#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace Helpers {

// One command of a message dialog: its label and identifier.
struct UICommand {
    QString Label;
    QString Id;
};
using UICommandPtr = std::shared_ptr<UICommand>;

// A message dialog described but not shown: App shows it and reports the chosen command.
struct MessageDialog {
    QString Title;
    QString Content;
    QList<UICommandPtr> Commands;
    int DefaultCommandIndex = 0;
    std::optional<int> CancelCommandIndex;
};

class Dialogs {
public:
    // Commands: no first (index 0), yes second (index 1); the default is yes when yesIsDefault, else no.
    // No cancel index is set.
    static MessageDialog GetYesNoMessageDialog(const QString& title, const QString& content, const QString& yes,
                                               const QString& no, bool yesIsDefault, UICommandPtr& yesCommand,
                                               UICommandPtr& noCommand);
    // The same with ok in the place of yes and cancel in the place of no.
    static MessageDialog GetOkCancelMessageDialog(const QString& title, const QString& content, const QString& ok,
                                                  const QString& cancel, bool okIsDefault, UICommandPtr& okCommand,
                                                  UICommandPtr& cancelCommand);
};

} // namespace Helpers
