#pragma once
#include "render/animation/action_clip.h"

#include <memory>
#include <vector>

namespace zq {
class Texture;
}

namespace zq::RavorOzadod::Battle {

// The attack actions of a character, authored in the editor.
struct ActionClipDataAssets {
    // The editor folder that holds such assets.
    static constexpr const char* EventAssetRootDir = "Resources/AttackInfo";
    std::shared_ptr<Texture> Icon;
    std::vector<std::shared_ptr<ActionClip>> attackList;
};

} // namespace zq::RavorOzadod::Battle
