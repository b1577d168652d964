// A frame of the project's render features (motion blur, two grass groups,
// the transition on the UI camera, cloud shadows, the scene tint and the
// opaque copy) under a game camera and a UI camera, beside the same frame
// with every feature switched off (the ratio, paired, is the figure). The
// draws are counted: one per grass group and pass, one copy back per screen
// feature and camera it serves.
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/shader.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/render/volume.h"
#include "render/features/cloud_shadow_feature.h"
#include "render/features/copy_opaque_color_texture_feature.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/draw_mesh_instanced_render_feature.h"
#include "render/features/full_scene_tint.h"
#include "render/features/motion_render_feature.h"
#include "render/features/post_transition_blur_wave_pass.h"
#include "render/features/testing/game_and_ui_cameras.h"
#include "render/features/testing/hidden_shader.h"
#include "render/features/vad_gpu_instance_group.h"

#include "bench/common/paired.h"
#include "bench/render/feature_frame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zq;

using zq::testing_shaders::hiddenShader;

void BM_FeatureFrameOverFeaturelessFrame(benchmark::State& state) {
    LogCapture log;
    Engine engine;
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    const std::vector<std::shared_ptr<Shader>> shaders{
        hiddenShader("Hidden/MotionVectors/Camera", {""}),
        hiddenShader("Hidden/MotionVectors/Object", {""}),
        hiddenShader("Hidden/MobileMotionBlur", {"", "", ""}),
        hiddenShader("Hidden/TransitionWaveBlur", {"", "", ""}),
        hiddenShader("Hidden/CloudShadow", {""}),
        hiddenShader("Hidden/Universal Render Pipeline/Sampling", {""})};

    auto renderer = std::make_shared<CustomForwardRenderer>();
    const auto features = bench::sceneAndScreenFeatures(std::make_shared<Material>(Shader::Named("Tint")));
    for (auto& f : features) renderer->AddRendererFeature(f);
    testing_cameras::gameAndUiCameras(renderer, true);
    auto& volume = GameObject::create("volume").addComponent<Volume>();
    volume.profile = std::make_shared<VolumeProfile>();
    volume.profile->Add<MobileMotionBlur>().intensity = {1, 0, 2, true};

    auto grass = std::make_shared<Shader>();
    grass->passes = {"Forward", "Shadow"};
    for (const char* name : {"g1", "g2"}) {
        auto& g = GameObject::create(name).addComponent<VAD_GPUInstanceGroup>();
        g._mesh = std::make_shared<Mesh>();
        g._material = std::make_shared<Material>(grass);
        g._instanceInfos.resize(600);
    }

    auto frame = [&] { engine.step(1.0 / 30); };
    auto on = [&] {
        for (auto& f : features) f->SetActive(true);
    };
    auto off = [&] {
        for (auto& f : features) f->SetActive(false);
    };
    on();
    frame();
    const bench::FeatureFrameCounts c = bench::countFeatureFrame(RenderPipeline::current().lastFrame());
    // Grass: 2 groups x 2 passes on the game camera only. Copies back: cloud
    // shadows on both cameras, tint and motion blur on the game camera.
    state.counters["grass_draws"] = c.grassDraws;
    state.counters["copies_back"] = c.copiesBack;
    if (c.grassDraws != 4 || c.copiesBack != 4) {
        state.SkipWithError("the frame did not draw what the features add");
        return;
    }
    bench::runPairedPrepared(state, 20, frame, frame, on, off);
}
BENCHMARK(BM_FeatureFrameOverFeaturelessFrame);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
