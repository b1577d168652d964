/*
 * Hands the camera of its own object to the renderer manager, or empties the manager's single
 * camera slot when switched off.
 */
#include "render/instancing/gpu_instancing_projector_shadow.h"

#include "platform/engine/game_object.h"
#include "render/instancing/renderer_manager.h"

namespace zq::EasyGPUInstancing {

void GPUInstancingProjectorShadow::start() {
    // Must precede EnableShadow, which passes this reference on.
    projectorCamera = Ref<Camera>(gameObject().getComponent<Camera>());
    EnableShadow(openGpuInstancingShadow);
}

void GPUInstancingProjectorShadow::EnableShadow(bool enable) {
    RendererManager* m = RendererManager::Instance();
    if (!m) return;
    m->projectorCamera = enable ? projectorCamera : Ref<Camera>();
}

} // namespace zq::EasyGPUInstancing
