#pragma once
#include <memory>
#include <vector>

namespace zq {
class Sprite;
}

namespace zq::minigame {

// A hero tile's two pictures, in the hero catalogue's order: avatar 0 while
// locked, avatar 1 once owned.
struct SpriteHero {
    struct Info {
        std::vector<std::shared_ptr<Sprite>> avatar;
    };
    Info info;
};

} // namespace zq::minigame
