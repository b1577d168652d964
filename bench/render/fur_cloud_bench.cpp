// A frame of ten furred props and a stacked cloud under a game and a UI
// camera beside the same frame with them switched off (the ratio, paired, is
// the figure). The frame must hold one instanced draw per furred prop and
// one for the cloud, counted.
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/universal_additional_camera_data.h"
#include "render/features/command_draw_fur.h"
#include "render/features/draw_volumetric_cloud.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_gfx_mgr.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

using namespace zq;

// The draw check at the end expects this many plus one for the cloud, so 11 records with 10 props.
constexpr int kFurred = 10;

void BM_FurAndCloudFrameOverFeaturelessFrame(benchmark::State& state) {
    LogCapture log;
    resetSingletons();
    Engine engine;
    auto& gfx = GameObject::create("main").addComponent<ZqGfxMgr>();
    ZqGfxMgr::SetInstance(&gfx);
    gfx.qualityLevel = 2;
    gfx.gfxEffectTypeFlag = VolumetricCloud;

    GameObject& game = GameObject::create("Main Camera");
    game.addComponent<UniversalAdditionalCameraData>();
    auto& gameCamera = game.addComponent<Camera>();
    GameObject& ui = GameObject::create("ui_camera");
    ui.addComponent<UniversalAdditionalCameraData>().renderType = CameraRenderType::Overlay;
    auto& uiCamera = ui.addComponent<Camera>();
    // The UI camera is an overlay, so it is drawn through the game camera's stack and has to be
    // listed here.
    game.getComponent<UniversalAdditionalCameraData>()->cameraStack.push_back(uiCamera);
    (void)gameCamera;

    GameObject& features = GameObject::create("features");
    // The parent stays inactive while its children are built, so no prop or cloud goes live before
    // its mesh, material and counts are set.
    features.setActive(false);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "prop";
    auto furMaterial = std::make_shared<Material>(Shader::Named("Project/Fur"));
    furMaterial->enableInstancing = true;
    // The props share one mesh and one material but still count as separate draws: a DrawCount of
    // 16 on each gives 10 records, not 160 and not one merged draw.
    for (int i = 0; i < kFurred; ++i) {
        GameObject& prop = GameObject::create("prop" + std::to_string(i), &features.transform());
        prop.transform().setLocalPosition({static_cast<float>(i), 0, 0});
        auto& r = prop.addComponent<MeshRenderer>();
        r.mesh = mesh;
        r.sharedMaterial = furMaterial;
        prop.addComponent<CommandDrawFur>().DrawCount = 16;
    }
    GameObject& cloudObject = GameObject::create("cloud", &features.transform());
    auto& cloud = cloudObject.addComponent<DrawVolumetricCloud>();
    cloud.quadMesh = mesh;
    cloud.cloudMaterial = std::make_shared<Material>(Shader::Named("Project/VolumetricCloud"));
    cloud.useGpuInstancing = true;
    features.setActive(true);
    // One frame with everything on runs before the pairing, which keeps first-frame work out of
    // the figures.
    engine.step(1.0 / 30);

    // Both sides run this same lambda; only the parent's active state, switched by the two
    // callbacks, tells them apart.
    auto frame = [&] { engine.step(1.0 / 30); };
    bench::runPairedPrepared(
        state, 16, frame, frame, [&] { features.setActive(true); }, [&] { features.setActive(false); });

    // The pairing may end with the features off, so they are switched on and one more frame is
    // stepped before the draws are read.
    features.setActive(true);
    engine.step(1.0 / 30);
    const auto drawn = InstancedRendering::current().lastFrame();
    // This compares only the total, not which object drew. A mismatch does not return early, so
    // the counter is still written and the singletons are still reset.
    if (drawn.size() != kFurred + 1) state.SkipWithError("not one draw per furred prop and one for the cloud");
    state.counters["draws"] = static_cast<double>(drawn.size());
    resetSingletons();
}
BENCHMARK(BM_FurAndCloudFrameOverFeaturelessFrame);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
