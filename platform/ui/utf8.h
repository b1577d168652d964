#pragma once
#include <string>
#include <string_view>

namespace zq::utf8 {

// Code points of UTF-8 text; a malformed byte reads as U+FFFD and decoding goes on.
std::u32string decode(std::string_view s);
// Appends one code point as UTF-8.
void append(char32_t c, std::string& out);
std::string encode(std::u32string_view s);

} // namespace zq::utf8
