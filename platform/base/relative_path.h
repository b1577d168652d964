#pragma once
#include <string_view>

namespace zq {

// A path that stays inside the folder it is relative to: not empty, not
// absolute (no leading separator, no drive letter) and without a ".." step.
// Outside input names files by such paths; anything else is refused.
bool isSafeRelativePath(std::string_view path);

} // namespace zq
