/*
 * Feeds the bytes to nettle's SHA-256 and writes the digest high half of a byte first, so 0x3f
 * becomes "3f" and 32 bytes give 64 digits.
 */
#include "platform/content/content_hash.h"

#include <nettle/sha2.h>

namespace zq::content {

std::string contentHash(const void* data, std::size_t n) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, n, static_cast<const std::uint8_t*>(data));
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    sha256_digest(&ctx, sizeof digest, digest);
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (auto b : digest) {
        out += hex[b >> 4];
        out += hex[b & 15];
    }
    return out;
}

} // namespace zq::content
