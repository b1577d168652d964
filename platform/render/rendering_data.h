#pragma once
#include "platform/render/render_texture.h"

#include <vector>

namespace zq {

class Camera;
class Renderer;
class UniversalAdditionalCameraData;

// What a camera's passes know of the camera being drawn.
struct RenderingData {
    Camera* camera = nullptr;
    // Null for a camera without the pipeline's data.
    UniversalAdditionalCameraData* cameraData = nullptr;
    bool isOverlay = false;
    RenderTextureDescriptor cameraTargetDescriptor;
    bool postProcessingEnabled = false;
    // How far out shadows are drawn for this camera this frame: the pipeline
    // asset's distance within the camera's far plane; a renderer's culling
    // set-up may shorten it.
    float maxShadowDistance = 0;
    // The renderers of the camera's layers, split by render queue (up to
    // 2500 opaque, above it transparent), in the pipeline's order.
    std::vector<const Renderer*> opaque;
    std::vector<const Renderer*> transparent;
};

} // namespace zq
