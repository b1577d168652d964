#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace zq {

// A decimal 32-bit integer as the start-up files write it: blanks (space, tab,
// line ends) around it and one leading sign are accepted; anything else, or a
// value outside the 32-bit range, is nullopt.
std::optional<std::int32_t> parseDecimalInt32(std::string_view text);

} // namespace zq
