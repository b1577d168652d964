/*
 * Turns a quality level into the button's text and the next level, and gives the button's style
 * and place; it keeps no level itself, so callers hold their own.
 */
#include "devtools/tools/quality_button.h"

#include "platform/gui/on_screen_gui.h"

namespace zq {

const std::array<std::string, 3> QualityButton::kListQualityName = {"低", "中", "高"};

std::string QualityButton::GetQualityName(int quality) {
    if (quality >= 0 && quality < 3) return kPrefix + kListQualityName[static_cast<std::size_t>(quality)];
    return kPrefix;
}

std::string QualityButton::Label(int quality) {
    const int i = quality - 1;
    if (i >= 0 && i < 3) return kPrefix + kListQualityName[static_cast<std::size_t>(i)];
    return kPrefix;
}

int QualityButton::Next(int quality) {
    if (quality == 1) return 3;
    // Level 3 gives 6 mod 4 = 2, and 5 gives 0, which becomes 1; adding 4 keeps negative levels
    // from leaving a negative remainder.
    const int next = ((quality + 3) % 4 + 4) % 4;
    return next == 0 ? 1 : next;
}

GuiStyle QualityButton::Style() {
    GuiStyle s = OnScreenGui::current().skin().button;
    s.fontSize = 26;
    return s;
}

Rect QualityButton::Place(int w, int h) {
    return {static_cast<float>(w / 2 - 100), static_cast<float>(h - 100), 200, 50};
}

} // namespace zq
