/*
 * Looks up a character's width in thousandths of the font size, single characters first and ranges
 * after.
 */
#include "platform/ui/font_metrics.h"

namespace zq {

int FontMetrics::units(char32_t c) {
    switch (c) {
    case ' ':
    case 'i':
    case 'l':
    case 'j':
    case '.':
    case ',':
    case ':':
    case ';':
    case '!':
    case '\'':
    case '|':
        return 250;
    case 'f':
    case 't':
    case 'r':
        return 350;
    case 'm':
    case 'w':
        return 800;
    case 'M':
    case 'W':
        return 900;
    case 0x200B: // zero-width space, non-joiner, joiner, word joiner, no-break space of width 0
    case 0x200C:
    case 0x200D:
    case 0x2060:
    case 0xFEFF:
        return 0;
    default:
        break;
    }
    // The ranges rely on the switch having returned for the exceptions: 'm' is 800, not 500, and
    // U+FEFF is 0 although it lies above 0x2E80.
    if (c >= 'A' && c <= 'Z') return 650;
    if (c >= 'a' && c <= 'z') return 500;
    if (c >= '0' && c <= '9') return 550;
    if (c >= 0x2E80) return 1000;
    return 600;
}

} // namespace zq
