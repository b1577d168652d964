#pragma once
#include "platform/render/texture_2d.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zq {

// Limits on what a picture may cost before anything is decoded: its file
// size, its longest side and its pixel count.
struct ImageCaps {
    std::size_t maxBytes = 32u << 20;
    int maxDimension = 8192;
    std::size_t maxPixels = 16u << 20;
};

// PNG, JPEG, BMP, TGA and GIF's first frame, to RGBA rows from the top.
class ImageDecoder {
public:
    // Null, with the reason in error, for bytes that are no picture or that
    // exceed the caps (read from the header before decoding).
    static std::shared_ptr<Texture2D> decode(const std::uint8_t* data, std::size_t n, const ImageCaps& caps,
                                             std::string& error);
};

} // namespace zq
