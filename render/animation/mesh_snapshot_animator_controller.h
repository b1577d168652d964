#pragma once
#include "render/animation/animator_clips.h"
#include "render/animation/mesh_animator_controller_base.h"

namespace zq::RavorOzadod::Battle {

// The controller of a mesh-snapshot animated character: it names its
// animation by the clip its animator shows.
class MeshSnapshotAnimatorController : public MeshAnimatorControllerBase {
public:
    const char* typeName() const override { return "MeshSnapshotAnimatorController"; }

    std::optional<std::string> GetCurrentAnimationName() const override { return firstClipName(controller.get()); }
};

} // namespace zq::RavorOzadod::Battle
