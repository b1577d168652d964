#include "platform/render/texel_kernel.h"

#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/texture_2d.h"

#include <algorithm>
#include <vector>

namespace zq {

namespace {

constexpr const char* kAreaMaskShader = "Unlit/FOW_ID_Select";

bool hasPixels(const Texture2D& area) {
    return area.width > 0 && area.height > 0 &&
           area.pixels.size() >= static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height) * 4;
}

// Calls visit(row of mask texels, the area's red for each of them by column)
// once a mask row, the area sampled at each texel's centre (nearest texel).
template <class Mask, class Visit>
void eachRow(const Texture2D& area, Mask& target, Visit visit) {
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
        auto* out = &target.texels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width)];
        if (!visit(out, row, column)) return;
    }
}

void paintArea(const Texture2D& area, RenderTexture& target) {
    if (!hasPixels(area)) return;
    eachRow(area, target, [&](std::uint8_t* out, const std::uint8_t* row, const std::vector<std::size_t>& column) {
        for (int x = 0; x < target.width; ++x) out[x] = std::max(out[x], row[column[static_cast<std::size_t>(x)]]);
        return true;
    });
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

bool maskCoversArea(const Texture2D& area, const RenderTexture& mask) {
    if (!mask.keepsTexels() || !hasPixels(area)) return false;
    bool covered = true;
    eachRow(area, mask, [&](const std::uint8_t* in, const std::uint8_t* row, const std::vector<std::size_t>& column) {
        for (int x = 0; x < mask.width && covered; ++x) covered = in[x] >= row[column[static_cast<std::size_t>(x)]];
        return covered;
    });
    return covered;
}

} // namespace zq
