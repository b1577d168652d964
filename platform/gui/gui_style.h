#pragma once
#include "platform/engine/color.h"
#include "platform/ui/text_anchor.h"

#include <memory>
#include <string>

namespace zq {

class Texture2D;

// Border widths in pixels; a negative width lets the content overlap.
struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    constexpr bool operator==(const RectOffset&) const = default;
};

// How one control looks: kept with each recorded control, so that tests can
// read what would have been drawn. Font size 0 is the skin's default.
struct GuiStyle {
    int fontSize = 0;
    Color textColor{1, 1, 1, 1};
    RectOffset border;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool clipping = false;
    // The picture drawn behind the control (normal state); none when null.
    std::shared_ptr<Texture2D> picture;

    bool operator==(const GuiStyle&) const = default;
};

// The default styles of the controls.
struct GuiSkin {
    GuiStyle button{0, {1, 1, 1, 1}, {6, 6, 6, 4}, TextAnchor::MiddleCenter, false, nullptr};
    GuiStyle label{0, {1, 1, 1, 1}, {}, TextAnchor::UpperLeft, false, nullptr};
    GuiStyle textField{0, {1, 1, 1, 1}, {3, 3, 3, 3}, TextAnchor::UpperLeft, true, nullptr};
    GuiStyle box{0, {1, 1, 1, 1}, {6, 6, 6, 6}, TextAnchor::UpperCenter, false, nullptr};
    GuiStyle window{0, {1, 1, 1, 1}, {8, 8, 18, 8}, TextAnchor::UpperCenter, false, nullptr};
};

} // namespace zq
