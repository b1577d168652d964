#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/sprite.h"

#include <memory>

namespace zq {

// An image control: shows a sprite in its rectangle. Nothing is drawn; the
// sprite and the size are kept for callers and tests.
class Image : public Component {
public:
    const char* typeName() const override { return "Image"; }

    std::shared_ptr<Sprite> sprite;
    Vector2 size;

    // The sprite's own size in pixels (unchanged without a sprite).
    void SetNativeSize() {
        if (sprite) size = Vector2{sprite->rect.width, sprite->rect.height};
    }
};

} // namespace zq
