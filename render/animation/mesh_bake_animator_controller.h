#pragma once
#include "render/animation/mesh_animator_controller_base.h"

namespace zq::RavorOzadod::Battle {

// The controller of a mesh-bake animated character: it names its
// animation by what it was last asked to play.
class MeshBakeAnimatorController : public MeshAnimatorControllerBase {
public:
    const char* typeName() const override { return "MeshBakeAnimatorController"; }
    std::optional<std::string> curAnimName;

    std::optional<std::string> GetCurrentAnimationName() const override { return curAnimName; }

protected:
    void onInit() override;
    void onPlay(const std::string& animName) override { curAnimName = animName; }
};

} // namespace zq::RavorOzadod::Battle
