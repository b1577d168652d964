/*
 * Sets up the group variant for vertex-position baked assets, where an instance needs two V
 * coordinates, a blend factor and a colour. The constructor makes one array for each,
 * CreateNewItem supplies the items that fill them, and OnCapacityChanged passes a new length on to
 * all four.
 */
#include "render/instancing/renderer_group_animated_vertex_position.h"

#include "render/instancing/renderer_group_item_animated_vertex_position.h"

namespace zq::EasyGPUInstancing {

RendererGroupAnimated_VertexPosition::RendererGroupAnimated_VertexPosition(RendererAsset* asset)
    : RendererGroup(asset) {
    arrayVertex_0 = CreateArray<GroupFloatArray>("_Vertical_0");
    arrayVertex_1 = CreateArray<GroupFloatArray>("_Vertical_1");
    arrayVertexLerp = CreateArray<GroupFloatArray>("_SampleLerp");
    colorArray = CreateArray<GroupVec4Array>("_BlendColor");
}

std::shared_ptr<RendererGroupItemAnimated_VertexPosition> RendererGroupAnimated_VertexPosition::CreateNewItem(
    std::shared_ptr<Locomotion> locomotion) {
    return RendererGroupItemAnimated_VertexPosition::Create(std::move(locomotion));
}

// The base's arrays list holds these same objects; the fields keep their concrete types for the
// items that write through them.
void RendererGroupAnimated_VertexPosition::OnCapacityChanged(int newLength) {
    for (IGroupArray* a : {static_cast<IGroupArray*>(arrayVertex_0.get()), static_cast<IGroupArray*>(arrayVertex_1.get()),
                           static_cast<IGroupArray*>(arrayVertexLerp.get()), static_cast<IGroupArray*>(colorArray.get())})
        if (a) a->OnCapacityIncreased(newLength);
}

} // namespace zq::EasyGPUInstancing
