#pragma once
#include "platform/render/texture_2d.h"
#include "platform/net/download_handler.h"

#include <memory>

namespace zq {

// Keeps the body and decodes it as an image (PNG, JPEG, BMP, TGA, GIF's first
// frame) into an RGBA texture once the transfer succeeded. Files, sides and
// pixel counts beyond the caps are refused before anything is decoded.
class DownloadHandlerTexture : public DownloadHandler {
public:
    DownloadHandlerTexture(std::size_t maxBytes, int maxDimension, std::size_t maxPixels)
        : DownloadHandler(maxBytes), maxDimension_(maxDimension), maxPixels_(maxPixels) {}

    bool complete() override;
    // Null until an image was decoded.
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }

private:
    int maxDimension_;
    std::size_t maxPixels_;
    std::shared_ptr<Texture2D> texture_;
};

} // namespace zq
