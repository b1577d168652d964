#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// Ordinal string helpers (letter case significant, no culture rules).
class StringUtils {
public:
    StringUtils() = delete;

    // True when both are absent, or both present with the same contents; an
    // absent text never equals "".
    static bool ACSIEqual(std::optional<std::string_view> a, std::optional<std::string_view> b);
    // True when either text is a prefix (suffix) of the other, also when
    // either is empty.
    static bool CustomStartsWith(std::string_view a, std::string_view b);
    static bool CustomEndsWith(std::string_view a, std::string_view b);
    // source with its first occurrence of a replaced by b; source unchanged
    // when a does not occur.
    static std::string ReplaceOne(std::string_view source, std::string_view a, std::string_view b);
    // pairs: old, new, old, new ... Each pair replaces the first occurrence of
    // its old text after the previous replacement; the first pair whose old
    // text is not found there ends the replacing. An odd count throws
    // std::invalid_argument.
    static std::string ReplaceMulti(std::string_view source, const std::vector<std::string>& pairs);
};

} // namespace zq
