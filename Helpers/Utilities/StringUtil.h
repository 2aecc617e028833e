#pragma once
#include <QString>

namespace Helpers::Utilities::StringUtil {
// The name before its last "."; a name without "." unchanged.
QString GetFilenameWithoutExtension(const QString& fullFileName);
// That stem with ".wpl".
QString GetFilenameWithWPLExtension(const QString& fileName);
} // namespace Helpers::Utilities::StringUtil
