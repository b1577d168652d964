/*
 * Turns colour text into a Color, from either a fixed list of names or # and 3, 4, 6 or 8 hex
 * digits. Both routes form one 32-bit value, red in the top byte and alpha in the lowest, which
 * fromRgba splits into bytes. Other text gives nullopt.
 */
#include "platform/engine/color_utility.h"

#include <cstdint>
#include <utility>

namespace zq {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr std::pair<std::string_view, std::uint32_t> kNamed[] = {
    {"red", 0xff0000ff},     {"cyan", 0x00ffffff},   {"blue", 0x0000ffff},      {"darkblue", 0x0000a0ff},
    {"lightblue", 0xadd8e6ff}, {"purple", 0x800080ff}, {"yellow", 0xffff00ff},  {"lime", 0x00ff00ff},
    {"fuchsia", 0xff00ffff}, {"white", 0xffffffff},  {"silver", 0xc0c0c0ff},    {"grey", 0x808080ff},
    {"gray", 0x808080ff},    {"black", 0x000000ff},  {"orange", 0xffa500ff},    {"brown", 0xa52a2aff},
    {"maroon", 0x800000ff},  {"green", 0x008000ff},  {"olive", 0x808000ff},     {"navy", 0x000080ff},
    {"teal", 0x008080ff},    {"aqua", 0x00ffffff},   {"magenta", 0xff00ffff}};

Color fromRgba(std::uint32_t v) {
    return toColor(Color32{static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                           static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}
} // namespace

std::optional<Color> ColorUtility::TryParseHtmlString(std::string_view t) {
    if (t.empty()) return std::nullopt;
    if (t[0] != '#') {
        // Names must match exactly, so "Red" is refused.
        for (const auto& [name, v] : kNamed)
            if (name == t) return fromRgba(v);
        return std::nullopt;
    }
    t.remove_prefix(1);
    if (t.size() != 3 && t.size() != 4 && t.size() != 6 && t.size() != 8) return std::nullopt;
    // Checked before the value is built, so the -1 of hexDigit never reaches the shifts.
    for (char c : t)
        if (hexDigit(c) < 0) return std::nullopt;
    std::uint32_t v = 0;
    if (t.size() <= 4) {
        // Times 17 repeats a digit: f gives 0xff and 8 gives 0x88, so "#f80" becomes 0xff8800, and
        // the opaque alpha added next makes it 0xff8800ff.
        for (char c : t) v = (v << 8) | static_cast<std::uint32_t>(hexDigit(c) * 17);
        if (t.size() == 3) v = (v << 8) | 0xff;
    } else {
        for (char c : t) v = (v << 4) | static_cast<std::uint32_t>(hexDigit(c));
        if (t.size() == 6) v = (v << 8) | 0xff;
    }
    return fromRgba(v);
}

} // namespace zq
