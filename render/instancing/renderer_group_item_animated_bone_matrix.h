#pragma once
#include "render/instancing/renderer_group_animated_bone_matrix.h"
#include "render/instancing/renderer_group_item.h"

namespace zq::EasyGPUInstancing {

// An instance of a bone-matrix baked asset: 3 texels per bone per frame.
class RendererGroupItemAnimated_BoneMatrix
    : public RendererGroupItem<RendererGroupAnimated_BoneMatrix, RendererGroupItemAnimated_BoneMatrix> {
public:
    float startIndex = 0;
    float nextStartIndex = 0;

    static std::shared_ptr<RendererGroupItemAnimated_BoneMatrix> Create(std::shared_ptr<Locomotion> locomotion);
    void Release() override {}
    void OnWillRenderObject(int index) override;
    void UpdateAnimation() override;
};

} // namespace zq::EasyGPUInstancing
