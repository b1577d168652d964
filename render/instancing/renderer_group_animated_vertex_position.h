/*
 * Holds the shader values of vertex-position instances as parallel arrays: one slot index in all
 * of them belongs to one drawn instance. The item type writes the slots from its own state, while
 * this class creates and resizes the storage.
 */
#pragma once
#include "render/instancing/group_float_array.h"
#include "render/instancing/group_vec4_array.h"
#include "render/instancing/renderer_group.h"

namespace zq::EasyGPUInstancing {

class RendererGroupItemAnimated_VertexPosition;

// The group of a vertex-position baked asset: time becomes texture V rows.
class RendererGroupAnimated_VertexPosition
    : public RendererGroup<RendererGroupAnimated_VertexPosition, RendererGroupItemAnimated_VertexPosition> {
public:
    static constexpr const char* kTypeName = "RendererGroupAnimated_VertexPosition";
    explicit RendererGroupAnimated_VertexPosition(RendererAsset* asset);

    // V for the current clip; outside a transition the item writes the same V to arrayVertex_1.
    std::shared_ptr<GroupFloatArray> arrayVertex_0;
    std::shared_ptr<GroupFloatArray> arrayVertex_1;
    std::shared_ptr<GroupFloatArray> arrayVertexLerp;
    std::shared_ptr<GroupVec4Array> colorArray;

    std::shared_ptr<RendererGroupItemAnimated_VertexPosition> CreateNewItem(
        std::shared_ptr<Locomotion> locomotion) override;
    void OnCapacityChanged(int newLength) override;
};

} // namespace zq::EasyGPUInstancing
