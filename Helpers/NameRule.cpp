/*
 * Accepts a name that is not blank, fits one pattern compiled on first use and passes the
 * platform's file name test.
 */
#include "Helpers/NameRule.h"

#include "Platform/AppData.h"

#include <QRegularExpression>

namespace Helpers {

bool NameRule::IsValid(const QString& name)
{
    if (name.trimmed().isEmpty()) return false;
    static const QRegularExpression rule(QStringLiteral(R"(^[^.\\/:*?"<>|]([^\\/:*?"<>|]*[^.\\/:*?"<>|])?$)"));
    return rule.match(name).hasMatch() && Platform::IsSafeFileName(name);
}

} // namespace Helpers
