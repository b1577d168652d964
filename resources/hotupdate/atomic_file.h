#pragma once
#include <filesystem>
#include <string_view>

namespace zq {

// Files replaced whole: a temporary beside the target, flushed to the disk,
// renamed over it, and the folder flushed. A process killed at any moment
// leaves the old file or the new one, never a part.
class AtomicFile {
public:
    static bool Write(const std::filesystem::path& target, std::string_view bytes);
};

} // namespace zq
