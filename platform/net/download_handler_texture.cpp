#include "platform/net/download_handler_texture.h"

#include "platform/render/image_decoder.h"

#include <limits>

namespace zq {

bool DownloadHandlerTexture::complete() {
    // The body's size was capped while it arrived; the decoder checks the picture's own caps.
    ImageCaps caps;
    caps.maxBytes = std::numeric_limits<std::size_t>::max();
    caps.maxDimension = maxDimension_;
    caps.maxPixels = maxPixels_;
    std::string why;
    texture_ = ImageDecoder::decode(data_.data(), data_.size(), caps, why);
    if (!texture_) return fail(why);
    return true;
}

} // namespace zq
