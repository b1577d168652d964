/*
 * Fixes the shared animator template to the vertex-position group and item, a pair its source file
 * instantiates; playback behaviour is inherited unchanged.
 */
#pragma once
#include "render/instancing/easy_instancing_animator_base.h"
#include "render/instancing/renderer_group_item_animated_vertex_position.h"

namespace zq::EasyGPUInstancing {

// The animator of a vertex-position baked character.
class EasyInstancingAnimator_VP
    : public EasyInstancingAnimatorBase<RendererGroupAnimated_VertexPosition, RendererGroupItemAnimated_VertexPosition> {
public:
    const char* typeName() const override { return "EasyInstancingAnimator_VP"; }
};

} // namespace zq::EasyGPUInstancing
