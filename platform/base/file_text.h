#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// The whole file's bytes, as they are on disk; nullopt when it cannot be
// opened.
std::optional<std::string> readFileText(const std::string& path);

// Replaces the file whole: the bytes go to "<path><temporarySuffix>", which
// is renamed over it. False when that fails; the temporary is then removed,
// so that a full disk is not kept full by half-written files. Writers that
// may replace one file at the same time each pass a suffix of their own.
bool writeFileWhole(const std::string& path, std::string_view bytes, std::string_view temporarySuffix = ".tmp");

} // namespace zq
