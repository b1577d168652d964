#pragma once
#include "platform/engine/color.h"

#include <optional>
#include <string_view>

namespace zq {

// Colours written as HTML colour texts: "#RGB", "#RGBA", "#RRGGBB",
// "#RRGGBBAA" (hexadecimal digits of either case) and the named colours the
// engine knows (red, cyan, blue, darkblue, lightblue, purple, yellow, lime,
// fuchsia, white, silver, grey, gray, black, orange, brown, maroon, green,
// olive, navy, teal, aqua, magenta; lower case). Anything else is none.
class ColorUtility {
public:
    static std::optional<Color> TryParseHtmlString(std::string_view text);
};

} // namespace zq
