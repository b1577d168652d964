#pragma once
#include "platform/engine/color.h"
#include "platform/render/texture.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {

// A 2D image in RGBA, 8 bits a channel, rows from the top: what a device
// would upload, kept for callers and tests.
// What reading the pixels of a texture kept only on the device raises.
class TextureNotReadableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Texture2D : public Texture {
public:
    static constexpr AssetKind kKind = AssetKind::Texture2D;
    AssetKind kind() const override { return kKind; }

    std::vector<std::uint8_t> pixels; // width * height * 4 bytes
    // Off for a texture whose pixels were handed to the device and not kept
    // for reading: GetPixel then throws.
    bool isReadable = true;

    // The pixel at (x, y), x from the left and y from the bottom (the
    // sprite rectangles' origin), each clamped into the texture. Throws
    // TextureNotReadableError when the texture is not readable and
    // std::out_of_range when it has no pixels.
    Color32 GetPixel(int x, int y) const;

    // The pixel at (x, y) as 0xRRGGBBAA.
    std::uint32_t pixel(int x, int y) const {
        const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)) *
                                        4];
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    }
};

} // namespace zq
