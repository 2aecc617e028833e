#pragma once
#include <QString>

namespace Helpers {

// HTML character references in text that is shown as plain text.
class HtmlText {
public:
    // One decoding pass: named references of HTML 4 (and "&apos;"), "&#NNN;" and "&#xHH;".
    // "&nbsp;" gives a plain space; an unknown name or a malformed reference stays as written;
    // a reference to NUL, a surrogate or beyond U+10FFFF gives U+FFFD.
    static QString DecodeEntities(const QString& text);
};

} // namespace Helpers
