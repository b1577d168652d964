/*
 * Folds the first three parts of a version text into one integer, so that comparing versions
 * becomes comparing numbers.
 */
#include "resources/update/app_version.h"

#include "resources/update/decimal_text.h"

#include <vector>

namespace zq {

std::int32_t AppVersion::Value(std::string_view version) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = version.find('.', start);
        // Empty parts are kept, so "1..3" has three parts and fails on the empty one, while "1.2"
        // fails on the count.
        parts.push_back(
            version.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts.size() < 3)
        throw VersionFormatError("version \"" + std::string(version) + "\" has fewer than three parts");
    std::int64_t folded = 0;
    const std::int64_t weights[3] = {1000000, 1000, 1};
    for (int i = 0; i < 3; ++i) {
        auto part = parseDecimalInt32(parts[i]);
        if (!part)
            throw VersionFormatError("version \"" + std::string(version) +
                                     "\" has a part that is not a number");
        // "1.2.3" gives 1000000 + 2000 + 3 = 1002003. Three 32-bit parts with these weights can't
        // overflow 64 bits.
        folded += *part * weights[i];
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(folded)));
}

int AppVersion::Compare(std::string_view a, std::string_view b) {
    std::int32_t va = Value(a), vb = Value(b);
    if (va == vb) return 0;
    return va < vb ? -1 : 1;
}

} // namespace zq
