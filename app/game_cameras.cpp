/*
 * Sets up what the game scene renders with: a forward renderer inside a pipeline asset, then two
 * cameras that divide the layers between them. The renderer comes from packaged data or, failing
 * that, is put together here. The pipeline asset is made current before either camera is created.
 */
#include "app/game_cameras.h"

#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/custom_forward_renderer_data.h"
#include "render/features/draw_mesh_instanced_render_feature.h"
#include "render/features/renderer_data_reader.h"
#include "ui/zq_ui_blur_effect.h"
#include "world/camera/camera_stack_controller.h"
#include "world/quality/zq_game_const.h"

#include <memory>

namespace zq::app {

namespace {

constexpr const char* kRendererData = "Render/ForwardRenderer";

// Depth is stored twice, on the camera and on its stack controller; setting both here keeps them
// equal.
Camera& camera(GameObject& go, int depth) {
    go.addComponent<UniversalAdditionalCameraData>();
    auto& cam = go.addComponent<Camera>();
    cam.depth = static_cast<float>(depth);
    go.addComponent<CameraStackController>().depth = depth;
    return cam;
}

} // namespace

// The initial error text serves the case where no load is tried because the content system is
// absent or not initialised. A failed load ends in the same fallback, so the caller gets a
// renderer either way.
std::shared_ptr<CustomForwardRenderer> makeGameRenderer() {
    std::string error = "no content system";
    if (auto* content = content::ContentSystem::current(); content && content->initialized())
        if (auto data = loadRendererData(*content, kRendererData, error)) return data->Create();
    EngineLog::instance().warning(std::string("zq_client: no renderer data (") + error +
                                  "); the renderer has its instanced draws only");
    auto renderer = std::make_shared<CustomForwardRenderer>();
    auto instanced = std::make_shared<DrawMeshInstancedRenderFeature>();
    instanced->name = "DrawInstance";
    renderer->AddRendererFeature(instanced);
    return renderer;
}

void addGameCameras(Transform& uiRoot) {
    auto renderer = makeGameRenderer();
    auto asset = std::make_shared<UniversalRenderPipelineAsset>();
    asset->renderers.push_back(renderer);
    RenderPipeline::current().setAsset(asset);

    GameObject& main = GameObject::create("Main Camera");
    main.setTag("MainCamera");
    Camera& mainCamera = camera(main, 0);
    mainCamera.orthographic = false;
    // The two masks are complements, so no layer is drawn by both cameras. For a layer index of 5,
    // the UI camera's mask is 1 << 5 = 32 and this one has every bit but that set. A change to one
    // mask needs the matching change to the other.
    mainCamera.cullingMask = ~(1 << ZqGameConst::Layer_UI());

    GameObject& ui = GameObject::create("ui_camera", &uiRoot);
    ui.setTag("UICamera");
    ui.setLayer(ZqGameConst::Layer_UI());
    camera(ui, 1).cullingMask = 1 << ZqGameConst::Layer_UI();
    // Off at rest: a window with a blurred background switches it on for one capture.
    ui.addComponent<ZqUIBlurEffect>().setEnabled(false);
}

} // namespace zq::app
