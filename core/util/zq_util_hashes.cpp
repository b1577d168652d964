/*
 * Turns text into MD5 hex digests and into the FtDes encoding, which the account deletion sign
 * combines: it encodes first and then hashes the encoded text in capitals.
 */
#include "core/util/zq_util.h"
#include "resources/codec/zq_ft_des.h"

#include <nettle/md5.h>

#include <cctype>

namespace zq {

namespace {

// Each of the 16 digest bytes gives two digits, high half first, so 0x3F becomes 3f, or 3F with
// upper, and the result has 32 characters.
std::string md5Hex(const std::string& text, bool upper) {
    md5_ctx ctx;
    md5_init(&ctx);
    md5_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::uint8_t digest[MD5_DIGEST_SIZE];
    md5_digest(&ctx, MD5_DIGEST_SIZE, digest);
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(2 * MD5_DIGEST_SIZE);
    for (std::uint8_t b : digest) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0xF]);
    }
    return out;
}

} // namespace

std::string ZqUtil::GetMd5(const std::string& input) { return md5Hex(input, false); }

std::string ZqUtil::GenerateAccountDeletionSign(const std::string& input) {
    return md5Hex(ZqFtDes::FtEncode(input), true);
}

std::string ZqUtil::FtDesEncode(const std::string& source) { return ZqFtDes::FtEncode(source); }

} // namespace zq
