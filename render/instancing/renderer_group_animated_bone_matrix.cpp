/*
 * Builds the group variant for bone-matrix baked assets: the constructor makes four per-instance
 * arrays, and new items come from the matching item class. Items later write their values into
 * these arrays by slot, and a capacity change is passed on to the same four.
 */
#include "render/instancing/renderer_group_animated_bone_matrix.h"

#include "render/instancing/renderer_group_item_animated_bone_matrix.h"

namespace zq::EasyGPUInstancing {

RendererGroupAnimated_BoneMatrix::RendererGroupAnimated_BoneMatrix(RendererAsset* asset) : RendererGroup(asset) {
    // CreateArray also lists the array in the base's arrays, so it is shared between that list and
    // the field here.
    startIndexArray = CreateArray<GroupFloatArray>("_StartIndex");
    nextStartIndexArray = CreateArray<GroupFloatArray>("_NextStartIndex");
    arrayVertexLerp = CreateArray<GroupFloatArray>("_SampleLerp");
    colorArray = CreateArray<GroupVec4Array>("_BlendColor");
}

std::shared_ptr<RendererGroupItemAnimated_BoneMatrix> RendererGroupAnimated_BoneMatrix::CreateNewItem(
    std::shared_ptr<Locomotion> locomotion) {
    return RendererGroupItemAnimated_BoneMatrix::Create(std::move(locomotion));
}

void RendererGroupAnimated_BoneMatrix::OnCapacityChanged(int newLength) {
    for (IGroupArray* a :
         {static_cast<IGroupArray*>(startIndexArray.get()), static_cast<IGroupArray*>(nextStartIndexArray.get()),
          static_cast<IGroupArray*>(arrayVertexLerp.get()), static_cast<IGroupArray*>(colorArray.get())})
        if (a) a->OnCapacityIncreased(newLength);
}

} // namespace zq::EasyGPUInstancing
