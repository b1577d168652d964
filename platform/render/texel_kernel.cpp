#include "platform/render/texel_kernel.h"

#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"

#include <algorithm>
#include <vector>

namespace zq {

namespace {

constexpr const char* kAreaMaskShader = "Unlit/FOW_ID_Select";

void paintArea(const Texture2D& area, RenderTexture& target) {
    if (area.width <= 0 || area.height <= 0 ||
        area.pixels.size() < static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4)
        return;
    auto& texels = target.texels();
    // The area's column of each mask column, found once a draw, not once a texel.
    std::vector<std::size_t> column(static_cast<std::size_t>(target.width));
    for (int x = 0; x < target.width; ++x) {
        const double u = (x + 0.5) / target.width;
        column[static_cast<std::size_t>(x)] =
            static_cast<std::size_t>(std::clamp(static_cast<int>(u * area.width), 0, area.width - 1)) * 4;
    }
    for (int y = 0; y < target.height; ++y) {
        // Rows of the mask run from the bottom, rows of an image from the top.
        const double v = (y + 0.5) / target.height;
        const int ay = std::clamp(static_cast<int>((1.0 - v) * area.height), 0, area.height - 1);
        const std::uint8_t* row = &area.pixels[static_cast<std::size_t>(ay) * static_cast<std::size_t>(area.width) * 4];
        std::uint8_t* out = &texels[static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width)];
        for (int x = 0; x < target.width; ++x) out[x] = std::max(out[x], row[column[static_cast<std::size_t>(x)]]);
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
