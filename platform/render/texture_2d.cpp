/*
 * Reads one pixel for callers that count rows from the bottom, turning y over because the image
 * stores its top row first.
 */
#include "platform/render/texture_2d.h"

#include <algorithm>

namespace zq {

Color32 Texture2D::GetPixel(int x, int y) const {
    if (!isReadable)
        throw TextureNotReadableError("Texture '" + name +
                                      "' is not readable, the texture memory can not be accessed from scripts.");
    // Has to come before the clamping: with a width or height of 0 the upper bound would be -1,
    // below the lower one, which std::clamp does not allow.
    if (width <= 0 || height <= 0 || pixels.size() < static_cast<std::size_t>(width) * height * 4)
        throw std::out_of_range("Texture '" + name + "' has no pixels");
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Rows are stored from the top.
    const std::uint8_t* p =
        &pixels[(static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) *
                4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace zq
