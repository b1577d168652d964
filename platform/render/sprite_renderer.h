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
};

} // namespace zq
