#pragma once
#include <QString>

namespace Helpers {

// The rule for names the user gives to themes and playlists (they become file or folder names):
// not blank; none of \ / : * ? " < > | anywhere; the first and the last character not a full stop;
// and a plain file name (no control characters, Platform::IsSafeFileName). Spaces are fine.
class NameRule {
public:
    static bool IsValid(const QString& name);
};

} // namespace Helpers
