#pragma once
#include "platform/render/texture.h"

#include <memory>
#include <vector>

namespace zq {

// Six square faces (+X, -X, +Y, -Y, +Z, -Z), each width x width RGBA.
class Cubemap : public Texture {
public:
    static constexpr AssetKind kKind = AssetKind::Cubemap;
    AssetKind kind() const override { return kKind; }

    std::vector<std::uint8_t> pixels; // 6 * width * width * 4 bytes
};

} // namespace zq
