#include "platform/net/download_handler_texture.h"

#include <climits>
#include <memory>

#include <stb_image.h>

namespace zq {

std::shared_ptr<Texture2D> DownloadHandlerTexture::decode(const std::uint8_t* data, std::size_t n,
                                                          int maxDimension, std::size_t maxPixels,
                                                          std::string& error) {
    if (n == 0) {
        error = "Image decode failed: empty body";
        return nullptr;
    }
    if (n > static_cast<std::size_t>(INT_MAX)) {
        error = "Image decode failed: file too large";
        return nullptr;
    }
    int w = 0, h = 0, comp = 0;
    const int len = static_cast<int>(n);
    // The header alone tells the size; refuse before decoding allocates anything.
    if (!stbi_info_from_memory(data, len, &w, &h, &comp)) {
        const char* why = stbi_failure_reason();
        error = std::string("Image decode failed: ") + (why ? why : "unknown format");
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > maxDimension || h > maxDimension ||
        static_cast<std::size_t>(w) * static_cast<std::size_t>(h) > maxPixels) {
        error = "Image of " + std::to_string(w) + "x" + std::to_string(h) + " exceeds the limits";
        return nullptr;
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(stbi_load_from_memory(data, len, &w, &h, &comp, 4),
                                                     &stbi_image_free);
    if (!pixels) {
        const char* why = stbi_failure_reason();
        error = std::string("Image decode failed: ") + (why ? why : "corrupt data");
        return nullptr;
    }
    auto tex = std::make_shared<Texture2D>();
    tex->width = w;
    tex->height = h;
    const std::size_t bytes = static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4;
    tex->pixels.assign(pixels.get(), pixels.get() + bytes);
    return tex;
}

bool DownloadHandlerTexture::complete() {
    std::string why;
    texture_ = decode(data_.data(), data_.size(), maxDimension_, maxPixels_, why);
    if (!texture_) return fail(why);
    return true;
}

} // namespace zq
