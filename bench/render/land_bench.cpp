// A frame of the land demo's features under a game and a UI camera beside
// the featureless frame of the same scene (the ratio, paired, is the figure):
// the fog of war with its pass, two grass groups of 300, the transition on
// the UI camera, cloud shadows, the tint, the opaque copy, a furred prop, a
// stacked cloud, a mirror and a global volume with bloom and vignette drawn
// by the post-processing. Featureless: every renderer feature off, the
// land's objects inactive, no post-processing. The draws are counted: one
// per grass group and pass, one per furred object, one copy back per screen
// feature and camera it serves.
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
#include "platform/render/post_processing_effects.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/shader.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/render/volume.h"
#include "render/features/cloud_shadow_feature.h"
#include "render/features/command_draw_fur.h"
#include "render/features/copy_opaque_color_texture_feature.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/custom_post_process_pass.h"
#include "render/features/draw_mesh_instanced_render_feature.h"
#include "render/features/draw_volumetric_cloud.h"
#include "render/features/fog_of_war_render_feature.h"
#include "render/features/full_scene_tint.h"
#include "render/features/mirror_reflection.h"
#include "render/features/motion_blur_render_post.h"
#include "render/features/motion_render_feature.h"
#include "render/features/post_transition_blur_wave_pass.h"
#include "render/features/testing/fog_test_areas.h"
#include "render/features/testing/game_and_ui_cameras.h"
#include "render/features/testing/hidden_shader.h"
#include "render/features/vad_gpu_instance_group.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_gfx_mgr.h"

#include "bench/common/paired.h"
#include "bench/render/feature_frame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zq;
using zq::testing_shaders::hiddenShader;

std::shared_ptr<Shader> hidden(const char* name, int passes) {
    return hiddenShader(name, std::vector<std::string>(static_cast<std::size_t>(passes)));
}

void BM_LandFrameOverFeaturelessFrame(benchmark::State& state) {
    LogCapture log;
    resetSingletons();
    Engine engine;
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    auto& gfx = GameObject::create("main").addComponent<ZqGfxMgr>();
    ZqGfxMgr::SetInstance(&gfx);
    gfx.qualityLevel = 2;
    gfx.gfxEffectTypeFlag = VolumetricCloud;
    const std::vector<std::shared_ptr<Shader>> shaders{
        hidden("Hidden/VAD_FogOfWar", 1),
        testing_fog::maskShader(),
        hidden(MotionVectorRenderPass::CameraShader, 1),
        hidden(MotionVectorRenderPass::ObjectShader, 1),
        hidden(MotionBlurRenderPass::MotionBlurShader, 3),
        hidden(MotionBlurRenderPost::kShaderName, 6),
        hidden(PostTransitionBlurWavePass::CustomRenderPass::MaterialLibrary::projectorBlurShader, 3),
        hidden(CloudShadowFeature::kShader, 1),
        hidden(CopyOpaqueColorTextureFeature::kSamplingShader, 1),
        hidden(CustomPostProcessPass::kUberShader, 1),
        hidden(CustomPostProcessPass::kBloomShader, 4),
        hidden(CustomPostProcessPass::kCircleBloomShader, 8),
        hidden(CustomPostProcessPass::kGaussianDepthOfFieldShader, 5),
        hidden(CustomPostProcessPass::kBokehDepthOfFieldShader, 5),
        hidden(CustomPostProcessPass::kFinalPostShader, 1),
    };

    auto renderer = std::make_shared<CustomForwardRenderer>();
    auto fogFeature = std::make_shared<FogOfWarRenderFeature>();
    fogFeature->postData = std::make_shared<AdditionPostProcessData>();
    auto features = bench::sceneAndScreenFeatures(std::make_shared<Material>(hidden("Project/FullSceneTint", 1)));
    features.insert(features.begin(), fogFeature);
    for (auto& f : features) renderer->AddRendererFeature(f);
    auto& mainData = testing_cameras::gameAndUiCameras(renderer, false);

    // The fog stays: its mask and routines are the land's, not a feature's.
    GameObject& fogObject = GameObject::create("Land");
    fogObject.transform().setLocalPosition({128, 0, 128});
    auto& fog = fogObject.addComponent<FogOfWar>();
    fog.m_TextureLibrary = testing_fog::library();
    fog.onEnable();

    GameObject& land = GameObject::create("land");
    land.setActive(false);
    auto grassShader = hidden("Project/Grass", 2);
    auto grassMaterial = std::make_shared<Material>(grassShader);
    for (const char* name : {"Group1", "Group2"}) {
        auto& g = GameObject::create(name, &land.transform()).addComponent<VAD_GPUInstanceGroup>();
        g._mesh = std::make_shared<Mesh>();
        g._material = grassMaterial;
        g._instanceInfos.resize(300);
    }
    auto quad = std::make_shared<Mesh>();
    quad->name = "quad";
    GameObject& prop = GameObject::create("FurProp", &land.transform());
    auto furMaterial = std::make_shared<Material>(Shader::Named("Project/Fur"));
    furMaterial->enableInstancing = true;
    auto& propRenderer = prop.addComponent<MeshRenderer>();
    propRenderer.mesh = quad;
    propRenderer.sharedMaterial = furMaterial;
    prop.addComponent<CommandDrawFur>().DrawCount = 16;
    auto& cloud = GameObject::create("Cloud", &land.transform()).addComponent<DrawVolumetricCloud>();
    cloud.quadMesh = quad;
    cloud.cloudMaterial = std::make_shared<Material>(Shader::Named("Project/VolumetricCloud"));
    GameObject& mirror = GameObject::create("Mirror", &land.transform());
    mirror.transform().setLocalPosition({128, 1, 100});
    auto& mirrorRenderer = mirror.addComponent<MeshRenderer>();
    mirrorRenderer.mesh = quad;
    mirrorRenderer.sharedMaterial = std::make_shared<Material>(Shader::Named("Project/Mirror"));
    mirror.addComponent<MirrorReflection>();
    auto& volume = GameObject::create("GlobalVolume", &land.transform()).addComponent<Volume>();
    volume.profile = std::make_shared<VolumeProfile>();
    volume.profile->Add<Bloom>().intensity = 0.5f;
    volume.profile->Add<Vignette>().intensity = 0.2f;

    auto frame = [&] { engine.step(1.0 / 30); };
    auto on = [&] {
        for (auto& f : features) f->SetActive(true);
        land.setActive(true);
        mainData.renderPostProcessing = true;
    };
    auto off = [&] {
        for (auto& f : features) f->SetActive(false);
        land.setActive(false);
        mainData.renderPostProcessing = false;
    };
    on();
    frame();
    frame();
    const bench::FeatureFrameCounts c = bench::countFeatureFrame(RenderPipeline::current().lastFrame());
    state.counters["grass_draws"] = c.grassDraws;
    state.counters["fur_draws"] = c.furDraws;
    state.counters["copies_back"] = c.copiesBack;
    // Grass: 2 groups x 2 passes on the game camera. Fur: one prop. Copies
    // back: cloud shadows on both cameras, the tint and the fog on the game camera.
    if (c.grassDraws != 4 || c.furDraws != 1 || c.copiesBack != 4) {
        state.SkipWithError("the frame did not draw what the land's features add");
        return;
    }
    bench::runPairedPrepared(state, 16, frame, frame, on, off);
    resetSingletons();
}
BENCHMARK(BM_LandFrameOverFeaturelessFrame);

} // namespace

int main(int argc, char** argv) { return zq::bench::pairedMain(argc, argv); }
