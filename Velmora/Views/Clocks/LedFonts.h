#pragma once
#include <QString>

// The seven- and fourteen-segment LED fonts of the clock faces, loaded once from the system's
// font folder (VELMORA_LED_FONT_DIR overrides). When a font is missing the faces fall back to
// a monospace family and still draw their digits.
class LedFonts {
public:
    static QString SevenSegmentFamily();
    static QString FourteenSegmentFamily();
    // True when the seven-segment font was found and loaded.
    static bool Available();
};
