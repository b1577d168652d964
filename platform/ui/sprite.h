#pragma once
#include "platform/engine/math.h"

#include <memory>
#include <string>

namespace zq {

// An image's picture: a name, its size in pixels and its nine-slice border
// (x left, y bottom, z right, w top).
struct Sprite {
    std::string name;
    Vector2 size;
    Vector4 border;
};
using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace zq
