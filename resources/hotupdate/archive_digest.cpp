/*
 * Hashes a file in pieces and compares the result with a hash text, treating an unreadable file as
 * no match.
 */
#include "resources/hotupdate/archive_digest.h"

#include <nettle/sha2.h>

#include <cctype>
#include <fstream>
#include <vector>

namespace zq {

std::optional<std::string> ArchiveDigest::sha256Hex(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    sha256_ctx ctx;
    sha256_init(&ctx);
    // Reading 64 KiB at a time keeps memory use the same for an archive of any size.
    std::vector<char> buf(1 << 16);
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        // The last read usually comes up short and sets the fail bit, yet its bytes count: 70000
        // bytes arrive as 65536 and then 4464.
        auto n = in.gcount();
        if (n > 0)
            sha256_update(&ctx, static_cast<std::size_t>(n),
                          reinterpret_cast<const std::uint8_t*>(buf.data()));
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error.
    if (in.bad()) return std::nullopt;
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, SHA256_DIGEST_SIZE, digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (auto b : digest) {
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    return out;
}

bool ArchiveDigest::matches(const std::filesystem::path& file, std::string_view hashText) {
    while (!hashText.empty() && std::isspace(static_cast<unsigned char>(hashText.front())))
        hashText.remove_prefix(1);
    while (!hashText.empty() && std::isspace(static_cast<unsigned char>(hashText.back())))
        hashText.remove_suffix(1);
    // Checked before the file is read; it refuses an empty text and keeps the index below within
    // the 64 digits.
    if (hashText.size() != 2 * SHA256_DIGEST_SIZE) return false;
    auto actual = sha256Hex(file);
    if (!actual) return false;
    for (std::size_t i = 0; i < hashText.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(hashText[i])) != (*actual)[i]) return false;
    return true;
}

} // namespace zq
