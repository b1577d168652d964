#pragma once
#include "render/instancing/easy_instancing_animator_base.h"
#include "render/instancing/renderer_group_item_animated_bone_matrix.h"

namespace zq::EasyGPUInstancing {

// The animator of a bone-matrix baked character.
class EasyInstancingAnimator_BM
    : public EasyInstancingAnimatorBase<RendererGroupAnimated_BoneMatrix, RendererGroupItemAnimated_BoneMatrix> {
public:
    const char* typeName() const override { return "EasyInstancingAnimator_BM"; }
};

} // namespace zq::EasyGPUInstancing
