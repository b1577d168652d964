/*
 * Converts bytes to padded Base64 text and back through nettle, with a fresh decoder context in
 * each decode so that no state passes between calls.
 */
#include "resources/codec/zq_base64.h"

#include "resources/codec/codec_error.h"

#include <nettle/base64.h>

namespace zq {

std::string ZqBase64::Encode(std::span<const std::uint8_t> bytes) {
    std::string out(BASE64_ENCODE_RAW_LENGTH(bytes.size()), '\0');
    base64_encode_raw(out.data(), bytes.size(), bytes.data());
    return out;
}

std::vector<std::uint8_t> ZqBase64::Decode(std::string_view text, std::string_view what) {
    base64_decode_ctx ctx;
    base64_decode_init(&ctx);
    std::vector<std::uint8_t> out(BASE64_DECODE_LENGTH(text.size()));
    std::size_t written = out.size();
    std::size_t significant = 0;
    for (const char c : text) significant += !(c == ' ' || c == '\t' || c == '\r' || c == '\n');
    // Whole groups of four, as Base64 with '=' padding always has.
    if (significant % 4 != 0 || !base64_decode_update(&ctx, &written, out.data(), text.size(), text.data()) ||
        !base64_decode_final(&ctx))
        throw CodecError(CodecErrorKind::BadToken, std::string(what) + " is not Base64");
    // The buffer was sized from the text length, which can be more than the result needs: "TWE="
    // gets 3 bytes and keeps 2.
    out.resize(written);
    return out;
}

} // namespace zq
