#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// The SHA-256 of a downloaded archive, checked against the hash text that
// the packer writes beside it before any of it is unpacked.
class ArchiveDigest {
public:
    // Lower-case hex of the file's SHA-256; none when it cannot be read.
    static std::optional<std::string> sha256Hex(const std::filesystem::path& file);
    // The file's digest is the hash text (surrounding blanks and case ignored).
    static bool matches(const std::filesystem::path& file, std::string_view hashText);
};

} // namespace zq
