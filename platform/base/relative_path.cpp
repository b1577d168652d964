/*
 * Refuses absolute starts, then checks each step between separators, taking both slashes as
 * separators on every platform.
 */
#include "platform/base/relative_path.h"

namespace zq {

bool isSafeRelativePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.front() == '\\') return false;
    if (p.size() >= 2 && p[1] == ':') return false; // a drive letter
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = p.size();
        // Whole steps are compared, so "a..b" passes while "a\..\x" does not.
        if (p.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace zq
