#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// Standard Base64 (RFC 4648 alphabet, '=' padding).
class ZqBase64 {
public:
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // Whitespace is skipped; anything else that is not whole padded groups of
    // Base64 raises CodecError{BadToken} "<what> is not Base64".
    static std::vector<std::uint8_t> Decode(std::string_view text, std::string_view what = "text");
};

} // namespace zq
