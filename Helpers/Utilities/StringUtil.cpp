/*
 * Cuts a name at its last dot and can append ".wpl" to the stem.
 */
#include "Helpers/Utilities/StringUtil.h"

namespace Helpers::Utilities::StringUtil {
QString GetFilenameWithoutExtension(const QString& fullFileName)
{
    // A leading dot counts too: ".plst" leaves an empty stem.
    const qsizetype dot = fullFileName.lastIndexOf(u'.');
    return dot < 0 ? fullFileName : fullFileName.left(dot);
}

QString GetFilenameWithWPLExtension(const QString& fileName)
{
    return GetFilenameWithoutExtension(fileName) + QStringLiteral(".wpl");
}
} // namespace Helpers::Utilities::StringUtil
