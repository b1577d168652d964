#include "platform/render/sprite.h"

namespace zq {

std::shared_ptr<Sprite> Sprite::whole(std::shared_ptr<Texture2D> texture) {
    auto s = std::make_shared<Sprite>();
    if (texture) {
        s->name = texture->name;
        s->rect = Rect{0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    }
    s->texture = std::move(texture);
    return s;
}

} // namespace zq
