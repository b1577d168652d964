#pragma once
#include <optional>
#include <string>

namespace zq {

// The whole file's bytes, as they are on disk; nullopt when it cannot be
// opened.
std::optional<std::string> readFileText(const std::string& path);

} // namespace zq
