#pragma once
#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace zq::app {

// The authoring steps of a pin-pull level template, done on its JSON before
// packing (zq_pinpull_bake): the root's key pins gathered in tree order into
// `lstAllStick` (once: `loadListStick` is then set), each pin's empty
// `_rig2D` and each particle's empty `rid` and `sp` filled from their own
// node. A battle level lacking one of its named children is refused.
class LevelBake {
public:
    // Bakes the template in place; the steps it took go to `done`. Throws
    // std::runtime_error (nothing changed) for a template that is not a level,
    // a battle level lacking a named child, or a key pin no node path can
    // name (a sibling before it has its name).
    static void bake(nlohmann::ordered_json& level, std::vector<std::string>& done);
};

} // namespace zq::app
