/*
 * Turns text into Base64 tokens and back with DES, framing the text between two markers so that
 * decoding can tell whether the content is its own. The static calls go through one shared codec,
 * built from the built-in settings on first use unless configure has already stored one. A codec's
 * settings do not change after construction, so the mutex guards just the shared pointer and the
 * coding itself runs outside the lock.
 */
#include "resources/codec/zq_ft_des.h"

#include "resources/codec/codec_error.h"
#include "resources/codec/ft_des_defaults.h"
#include "resources/codec/utf8_text.h"
#include "resources/codec/zq_base64.h"

#include <nettle/des.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace zq {
namespace {

des_ctx keySchedule(const std::string& key) {
    des_ctx ctx{};
    if (key.size() != DES_KEY_SIZE)
        throw CodecError(CodecErrorKind::BadSettings, "text token key must be 8 bytes");
    if (!des_set_key(&ctx, reinterpret_cast<const std::uint8_t*>(key.data())))
        throw CodecError(CodecErrorKind::BadSettings, "text token key is a weak DES key");
    return ctx;
}

std::mutex& sharedMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<const FtDesCodec>& sharedSlot() {
    static std::shared_ptr<const FtDesCodec> codec;
    return codec;
}

// Returns a copy of the pointer, so a caller in the middle of coding keeps its codec alive even if
// configure replaces the slot meanwhile.
std::shared_ptr<const FtDesCodec> sharedCodec() {
    std::lock_guard lock(sharedMutex());
    auto& slot = sharedSlot();
    if (!slot) slot = std::make_shared<const FtDesCodec>(FtDesSettings::builtIn());
    return slot;
}

} // namespace

FtDesSettings FtDesSettings::builtIn() {
    return {ZQ_FTDES_DEFAULT_KEY, ZQ_FTDES_DEFAULT_PREFIX, ZQ_FTDES_DEFAULT_SUFFIX};
}

FtDesCodec::FtDesCodec(FtDesSettings settings) : s_(std::move(settings)) {
    // The schedule is dropped; the call is here for its key checks, so bad settings fail at
    // construction and not at the first token.
    keySchedule(s_.key);
    if (s_.prefixMarker.empty() || s_.suffixMarker.empty())
        throw CodecError(CodecErrorKind::BadSettings, "text token markers must not be empty");
}

std::string FtDesCodec::encode(std::string_view text) const {
    std::string plain;
    // The extra block covers the longest padding. Markers of 6 and 18 bytes around 5 bytes of text
    // make 29, padded to 32; around 8 bytes they make 32, padded to 40.
    plain.reserve(s_.prefixMarker.size() + text.size() + s_.suffixMarker.size() + DES_BLOCK_SIZE);
    plain += s_.prefixMarker;
    plain += text;
    plain += s_.suffixMarker;
    // 1 to 8 '0' bytes always follow, a whole block when already aligned.
    plain.resize((plain.size() / DES_BLOCK_SIZE) * DES_BLOCK_SIZE + DES_BLOCK_SIZE, '0');

    const des_ctx ctx = keySchedule(s_.key);
    std::vector<std::uint8_t> cipher(plain.size());
    des_encrypt(&ctx, plain.size(), cipher.data(), reinterpret_cast<const std::uint8_t*>(plain.data()));

    return ZqBase64::Encode(cipher);
}

std::string FtDesCodec::decode(std::string_view token) const {
    const std::vector<std::uint8_t> cipher = ZqBase64::Decode(token, "text token");
    if (cipher.size() % DES_BLOCK_SIZE != 0)
        throw CodecError(CodecErrorKind::BadToken, "text token is not a whole number of DES blocks");
    const des_ctx ctx = keySchedule(s_.key);
    std::string plain(cipher.size(), '\0');
    des_decrypt(&ctx, cipher.size(), reinterpret_cast<std::uint8_t*>(plain.data()), cipher.data());
    // Repair can change the length, so it must come before the marker search, whose offsets index
    // the repaired string.
    plain = toValidUtf8(std::move(plain));

    const std::string& prefix = s_.prefixMarker;
    if (plain.compare(0, prefix.size(), prefix) != 0) return {};
    // Searching from the end keeps a suffix marker inside the text from cutting it short, and
    // leaves the padding behind the match. With a 6-byte prefix and "hello" the match is at 11,
    // giving 11 - 6 = 5 bytes.
    const std::size_t end = plain.rfind(s_.suffixMarker);
    // Missing, overlapping the prefix, or nothing between the markers.
    if (end == std::string::npos || end < prefix.size() + 1) return {};
    return plain.substr(prefix.size(), end - prefix.size());
}

std::string ZqFtDes::FtEncode(std::string_view strContent) { return sharedCodec()->encode(strContent); }

std::string ZqFtDes::FtDecode(std::string_view strContent) { return sharedCodec()->decode(strContent); }

void ZqFtDes::configure(FtDesSettings settings) {
    // Built before the lock is taken: settings that are refused throw here and leave the current
    // codec in use.
    auto codec = std::make_shared<const FtDesCodec>(std::move(settings));
    std::lock_guard lock(sharedMutex());
    sharedSlot() = std::move(codec);
}

} // namespace zq
