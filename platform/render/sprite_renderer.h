#pragma once
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

#include <memory>

namespace zq {

// Draws a sprite in the scene (2D). Nothing is drawn; the sprite is kept.
class SpriteRenderer : public Renderer {
public:
    const char* typeName() const override { return "SpriteRenderer"; }
    std::shared_ptr<Sprite> sprite;
    // The size it is drawn at, stretched or tiled from the sprite; zero: the
    // sprite's own size.
    Vector2 size{};
    bool localBounds(Vector2& center, Vector2& extent) const override {
        if (size.x != 0 || size.y != 0) {
            center = {};
            extent = size;
            return true;
        }
        if (!sprite) return false;
        const Sprite::Bounds b = sprite->bounds();
        center = b.center;
        extent = b.size;
        return true;
    }
};

} // namespace zq
