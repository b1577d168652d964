#pragma once
// For tests and benchmarks: the renderer as the pipeline's only one, and the
// two cameras the client draws with (header only).
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/custom_forward_renderer.h"

#include <memory>

namespace zq::testing_cameras {

// The renderer becomes the pipeline asset's; then the main camera ("Main
// Camera", tag "MainCamera", perspective, post-processing as asked) and the
// UI camera ("ui_camera", tag "UICamera", depth 1). Returns the main
// camera's data, whose post-processing switch callers flip.
inline UniversalAdditionalCameraData& gameAndUiCameras(const std::shared_ptr<CustomForwardRenderer>& renderer,
                                                       bool postProcessing) {
    auto asset = std::make_shared<UniversalRenderPipelineAsset>();
    asset->renderers.push_back(renderer);
    RenderPipeline::current().setAsset(asset);
    GameObject& main = GameObject::create("Main Camera");
    main.setTag("MainCamera");
    auto& data = main.addComponent<UniversalAdditionalCameraData>();
    data.renderPostProcessing = postProcessing;
    main.addComponent<Camera>().orthographic = false;
    GameObject& ui = GameObject::create("ui_camera");
    ui.setTag("UICamera");
    ui.addComponent<UniversalAdditionalCameraData>();
    ui.addComponent<Camera>().depth = 1;
    return data;
}

} // namespace zq::testing_cameras
