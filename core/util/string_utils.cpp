/*
 * Compares and replaces text byte by byte. The replacing helpers assemble their result in a
 * per-thread buffer and return a copy of it.
 */
#include "core/util/string_utils.h"

#include <algorithm>
#include <stdexcept>

namespace zq {

namespace {
// One builder per thread, reused so that the helpers allocate only for growth.
std::string& builder(std::size_t reserve) {
    thread_local std::string sb;
    // Clearing here ends the use of any reference returned earlier on this thread.
    sb.clear();
    sb.reserve(reserve);
    return sb;
}
} // namespace

bool StringUtils::ACSIEqual(std::optional<std::string_view> a, std::optional<std::string_view> b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

bool StringUtils::CustomStartsWith(std::string_view a, std::string_view b) {
    // Only the shorter length is compared: "ab" and "abc" match on 2 bytes, and an empty text
    // matches on 0.
    std::size_t n = std::min(a.size(), b.size());
    return a.substr(0, n) == b.substr(0, n);
}

bool StringUtils::CustomEndsWith(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    return a.substr(a.size() - n) == b.substr(b.size() - n);
}

std::string StringUtils::ReplaceOne(std::string_view source, std::string_view a, std::string_view b) {
    // An empty a is found at 0, so b goes in front: "x" becomes "yx" for b = "y".
    std::size_t at = source.find(a);
    if (at == std::string_view::npos) return std::string(source);
    std::string& sb = builder(256);
    sb.append(source.substr(0, at));
    sb.append(b);
    sb.append(source.substr(at + a.size()));
    return sb;
}

std::string StringUtils::ReplaceMulti(std::string_view source, const std::vector<std::string>& pairs) {
    if (pairs.size() % 2 != 0)
        throw std::invalid_argument("StringUtils.ReplaceMulti: the texts must come in pairs");
    std::string& sb = builder(source.size());
    std::size_t p = 0;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        std::size_t at = source.find(pairs[i], p);
        if (at == std::string_view::npos) break;
        sb.append(source.substr(p, at - p));
        sb.append(pairs[i + 1]);
        // Moves past the old text in source, so inserted text is never searched.
        p = at + pairs[i].size();
    }
    sb.append(source.substr(p));
    return sb;
}

} // namespace zq
