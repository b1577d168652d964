#include "platform/render/texel_kernel.h"

#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"

#include <algorithm>

namespace zq {

namespace {

constexpr const char* kAreaMaskShader = "Unlit/FOW_ID_Select";

void paintArea(const Texture2D& area, RenderTexture& target) {
    if (area.width <= 0 || area.height <= 0 ||
        area.pixels.size() < static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4)
        return;
    auto& texels = target.texels();
    for (int y = 0; y < target.height; ++y) {
        // Rows of the mask run from the bottom, rows of an image from the top.
        const double v = (y + 0.5) / target.height;
        const int ay = std::clamp(static_cast<int>((1.0 - v) * area.height), 0, area.height - 1);
        for (int x = 0; x < target.width; ++x) {
            const double u = (x + 0.5) / target.width;
            const int ax = std::clamp(static_cast<int>(u * area.width), 0, area.width - 1);
            const std::uint8_t red = area.pixels[(static_cast<std::size_t>(ay) * area.width + ax) * 4];
            std::uint8_t& t = texels[static_cast<std::size_t>(y) * target.width + x];
            t = std::max(t, red);
        }
    }
}

} // namespace

bool runTexelKernel(const Material& material, int pass, RenderTexture& target) {
    if (!target.keepsTexels() || material.shaderName() != kAreaMaskShader) return false;
    if (pass == 2) {
        std::fill(target.texels().begin(), target.texels().end(), std::uint8_t{0});
        return true;
    }
    if (pass != 1) return false;
    auto area = std::dynamic_pointer_cast<Texture2D>(material.GetTexture("_fogBlendTex"));
    if (!area) return false;
    paintArea(*area, target);
    return true;
}

} // namespace zq
