/*
 * Declares the group whose items hand over a start texel for the current clip and one for the
 * next, plus a blend factor and a colour. An item writes all four arrays at one slot, so each
 * array must reach that slot.
 */
#pragma once
#include "render/instancing/group_float_array.h"
#include "render/instancing/group_vec4_array.h"
#include "render/instancing/renderer_group.h"

namespace zq::EasyGPUInstancing {

// The item's header includes this one, and only shared_ptrs to the item are needed here, so a
// forward declaration does.
class RendererGroupItemAnimated_BoneMatrix;

// The group of a bone-matrix baked asset: time becomes a frame and its first texel.
class RendererGroupAnimated_BoneMatrix
    : public RendererGroup<RendererGroupAnimated_BoneMatrix, RendererGroupItemAnimated_BoneMatrix> {
public:
    static constexpr const char* kTypeName = "RendererGroupAnimated_BoneMatrix";
    explicit RendererGroupAnimated_BoneMatrix(RendererAsset* asset);

    std::shared_ptr<GroupFloatArray> startIndexArray;
    std::shared_ptr<GroupFloatArray> nextStartIndexArray;
    std::shared_ptr<GroupFloatArray> arrayVertexLerp;
    std::shared_ptr<GroupVec4Array> colorArray;

    std::shared_ptr<RendererGroupItemAnimated_BoneMatrix> CreateNewItem(
        std::shared_ptr<Locomotion> locomotion) override;
    void OnCapacityChanged(int newLength) override;
};

} // namespace zq::EasyGPUInstancing
