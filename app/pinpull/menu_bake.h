#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace zq::app {

// The authoring steps of the pin-pull menu's panels, done on a template's
// JSON before packing (zq_pinpull_bake): each castle panel's pieces gathered
// once from the children of its `BG` that carry an image, in child order
// (`load` is then set), and the empty `anim` of achievement panels and skin
// shops filled with their own node's animator.
class MenuBake {
public:
    // Whether the template holds one of those panels; bakes it in place when
    // it does, the steps it took going to `done`. Throws std::runtime_error
    // (nothing changed) for a `BG` no node has, or a piece no node path can
    // name (a sibling before it has its name).
    static bool bake(nlohmann::ordered_json& menu, std::vector<std::string>& done);
};

} // namespace zq::app
