/*
 * Reads a file in one go, and replaces one by filling a temporary beside it and renaming that over
 * the target, which stays untouched until the new bytes are complete.
 */
#include "platform/base/file_text.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zq {

std::optional<std::string> readFileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool writeFileWhole(const std::string& path, std::string_view bytes, std::string_view temporarySuffix) {
    const std::string tmp = path + std::string(temporarySuffix);
    bool written = false;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes what is still buffered, so a write error that shows up only then is
        // caught by the test below.
        out.close();
        written = static_cast<bool>(out);
    }
    std::error_code ec;
    if (written) std::filesystem::rename(tmp, path, ec);
    if (written && !ec) return true;
    std::filesystem::remove(tmp, ec);
    return false;
}

} // namespace zq
