#pragma once
#include "platform/engine/math.h"
#include "platform/gui/gui_style.h"

#include <array>
#include <string>

namespace zq {

// The graphics-quality button that the scene test tools share: its labels,
// its cycle and the style they draw it with.
class QualityButton {
public:
    static constexpr const char* kPrefix = "画质：";
    // The labels of levels 1, 2 and 3, as the button shows them.
    static const std::array<std::string, 3> kListQualityName;

    // The prefix and the name of level 0, 1 or 2; the prefix alone otherwise.
    static std::string GetQualityName(int quality);
    // The button's label: the prefix and listQualityName[quality - 1]; the
    // prefix alone for an index outside the list.
    static std::string Label(int quality);
    // 1 goes to 3; any other level l to (l + 3) mod 4, 0 becoming 1.
    static int Next(int quality);
    // The skin's button style at font size 26.
    static GuiStyle Style();
    // (w/2 - 100, h - 100, 200, 50), integer halves.
    static Rect Place(int screenWidth, int screenHeight);
};

} // namespace zq
