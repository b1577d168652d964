#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace zq {

namespace content {
class ContentSystem;
}
struct HintInfo;
struct LoadingText;

// What both update chains send the loading screen and ask the content
// system in the same way.
struct LoadingEvents {
    // 1169 with the whole number or the fraction, then 1168 with the text.
    static void Progress(std::int32_t whole, const char* text);
    static void Progress(float value, std::string text);
    // 1164 with a random main hint of the set (empty when it has none).
    static void Hint(const HintInfo& set);
    // The start of a chain: 1173, the hints read from the resource
    // "LoadingText" into texts (empty, with one line naming who, when it
    // cannot be read), a connecting hint, the bar full and empty texts.
    static void Start(LoadingText& texts, const std::string& who);
    // An event's 32-bit value of a 64-bit size, held at the int32 range.
    static std::int32_t Clamp32(std::int64_t bytes);
    // The bytes the keys still need, as the content system answers at once
    // once its catalog is loaded; -1 when it cannot answer now.
    static std::int64_t DownloadSizeNow(content::ContentSystem& cs, const std::vector<std::string>& keys);
};

} // namespace zq
