/*
 * Declares the item that keeps the results of its last animation step until OnWillRenderObject
 * writes them to the group's arrays.
 */
#pragma once
#include "render/instancing/renderer_group_animated_vertex_position.h"
#include "render/instancing/renderer_group_item.h"

namespace zq::EasyGPUInstancing {

// An instance of a vertex-position baked asset: one texture row per frame.
class RendererGroupItemAnimated_VertexPosition
    : public RendererGroupItem<RendererGroupAnimated_VertexPosition, RendererGroupItemAnimated_VertexPosition> {
public:
    // Fraction of the clip times its frame count, not clamped, so it can equal the frame count.
    int anim_0_matrixIndex = 0;
    int anim_1_matrixIndex = 0;
    float uv_vertical_0 = 0;
    float uv_vertical_1 = 0;

    static std::shared_ptr<RendererGroupItemAnimated_VertexPosition> Create(std::shared_ptr<Locomotion> locomotion);
    void Release() override {}
    void OnWillRenderObject(int index) override;
    void UpdateAnimation() override;
};

} // namespace zq::EasyGPUInstancing
