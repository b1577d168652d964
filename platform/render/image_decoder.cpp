/*
 * Decodes a picture held in memory into an RGBA Texture2D by way of stb_image, which is compiled
 * privately into this source. The checks run from cheap to costly: byte count, then the header's
 * dimensions, then the full decode. Each failure returns null with a reason in error, which a
 * success leaves untouched.
 */
#include "platform/render/image_decoder.h"

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_TGA
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <climits>
#include <cstring>

namespace zq {

std::shared_ptr<Texture2D> ImageDecoder::decode(const std::uint8_t* data, std::size_t n,
                                                const ImageCaps& caps, std::string& error) {
    if (n == 0) {
        error = "Image decode failed: empty body";
        return nullptr;
    }
    // stb_image takes the length as an int, so a size past INT_MAX is refused whatever the caps
    // say.
    if (n > caps.maxBytes || n > static_cast<std::size_t>(INT_MAX)) {
        error = "Image decode failed: file too large";
        return nullptr;
    }
    int w = 0, h = 0, comp = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(n), &w, &h, &comp)) {
        error = std::string("Image decode failed: ") + stbi_failure_reason();
        return nullptr;
    }
    // Sides within the cap can still be too many pixels: 8192x8192 is 67,108,864, over the default
    // 16,777,216. The product is taken in size_t to avoid int overflow.
    if (w <= 0 || h <= 0 || w > caps.maxDimension || h > caps.maxDimension ||
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > caps.maxPixels) {
        error = "Image of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds the limits";
        return nullptr;
    }
    // The 4 asks for RGBA whatever the file holds; comp still gets the file's own channel count,
    // so the copy below multiplies by 4 instead.
    stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(n), &w, &h, &comp, 4);
    if (!px) {
        error = std::string("Image decode failed: ") + stbi_failure_reason();
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>();
    tex->width = w;
    tex->height = h;
    tex->pixels.assign(px, px + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(px);
    return tex;
}

} // namespace zq
