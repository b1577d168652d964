#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace zq {

// Bytes read as UTF-8 text: every ill-formed sequence becomes U+FFFD, one per
// maximal ill-formed subpart (the usual decoder rule), so the result is always
// valid UTF-8. Valid input is returned unchanged.
std::string toValidUtf8(std::string bytes);

// Whether toValidUtf8 would return the bytes unchanged.
bool isValidUtf8(std::string_view bytes) noexcept;

// The number of code points of valid UTF-8 text.
std::size_t utf8CodePoints(std::string_view validUtf8) noexcept;

} // namespace zq
