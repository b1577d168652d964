#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"

namespace zq::EasyGPUInstancing {

// On a projector-shadow camera: makes the manager draw every crowd a second
// time for this camera.
class GPUInstancingProjectorShadow : public Component {
public:
    const char* typeName() const override { return "GPUInstancingProjectorShadow"; }
    bool openGpuInstancingShadow = false;
    Ref<Camera> projectorCamera;

    void start() override;
    void EnableShadow(bool enable);
};

} // namespace zq::EasyGPUInstancing
