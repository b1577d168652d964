/*
 * Converts between image bytes, textures, sprites and text. Decoding and encoding are independent
 * of each other, and neither keeps any state.
 */
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/render/image_decoder.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"
#include "resources/codec/zq_base64.h"
#include "resources/codec/zq_zlib_util.h"

namespace zq {

// Gives null when the texture is null or is not a Texture2D.
std::shared_ptr<Sprite> ZqUtil::CreateSprite(const std::shared_ptr<Texture>& texture) {
    auto t2d = std::dynamic_pointer_cast<Texture2D>(texture);
    return t2d ? Sprite::whole(t2d) : nullptr;
}

// Undecodable bytes give a 1 x 1 texture and a logged warning instead of null, so the caller can
// use the result without a check.
std::shared_ptr<Texture2D> ZqUtil::BytesToTexture(const std::string& bytes) {
    std::string error;
    auto decoded =
        ImageDecoder::decode(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), ImageCaps{}, error);
    if (!decoded) {
        EngineLog::instance().warning("BytesToTexture: " + error);
        auto blank = std::make_shared<Texture2D>();
        blank->width = blank->height = 1;
        return blank;
    }
    // The device keeps the picture on the GPU only.
    decoded->pixels.clear();
    // clear() alone would keep the vector's capacity, and with it the memory.
    decoded->pixels.shrink_to_fit();
    return decoded;
}

// Compresses first and encodes second, so a reader must undo the Base64 before inflating.
std::string ZqUtil::Texture2DToBase64(const std::string& bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return ZqBase64::Encode(ZqZLibUtil::compressBytes({p, bytes.size()}));
}

} // namespace zq
