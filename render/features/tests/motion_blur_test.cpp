/*
 * Exercises a motion blur feature that records camera history, draws motion vectors and then blurs
 * the screen. Its settings come from a volume in the scene, blended through the volume manager,
 * and the feature sits on the pipeline's first renderer, so an engine step drives the whole path.
 * Tests change the volume, the cameras or the shaders and read the recorded passes and the
 * feature's per-camera data. That data outlives a frame, so the number and order of steps matter
 * to the history tests.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/gl.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/render/volume.h"
#include "platform/render/volume_stack.h"
#include "render/features/motion_render_feature.h"
#include "render/features/testing/hidden_shader.h"
#include "render/features/tests/pass_reading.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zq {
namespace {

using namespace testing_passes;

using testing_shaders::hiddenShader;

// Compares bits, without tolerance. That suits matrices that are copied or computed twice from the
// same inputs; a -0 against a 0 would count as different.
bool same(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(a.m, b.m, sizeof a.m) == 0; }

struct Motion : ::testing::Test {
    LogCapture log;
    Engine engine;
    // The shaders are held here for the whole test. The last test lets go of these three handles
    // to make the feature's shaders missing.
    std::shared_ptr<Shader> cameraShader = hiddenShader("Hidden/MotionVectors/Camera", {"Camera"});
    std::shared_ptr<Shader> objectShader = hiddenShader("Hidden/MotionVectors/Object", {"Object"});
    // The order of the names gives the material pass numbers: Low 0, Medium 1, High 2.
    std::shared_ptr<Shader> blurShader = hiddenShader("Hidden/MobileMotionBlur", {"Low", "Medium", "High"});
    std::shared_ptr<MotionRenderFeature> feature = std::make_shared<MotionRenderFeature>();
    Camera* cam = nullptr;
    MobileMotionBlur* blur = nullptr;
    Motion() {
        resetSingletons();
        engine.screen().width = 1080;
        engine.screen().height = 1920;
        RenderPipeline::current().asset()->GetRenderer(0)->AddRendererFeature(feature);
        GameObject& go = GameObject::create("Main Camera");
        // The feature needs post-processing on the camera as well as an active volume; with either
        // one off it enqueues nothing.
        go.addComponent<UniversalAdditionalCameraData>().renderPostProcessing = true;
        cam = &go.addComponent<Camera>();
        cam->orthographic = false;
        auto& volume = GameObject::create("volume").addComponent<Volume>();
        volume.profile = std::make_shared<VolumeProfile>();
        blur = &volume.profile->Add<MobileMotionBlur>();
        // Intensity 1 with the override flag set. Without the flag the volume's value would be
        // ignored in the blend.
        blur->intensity = {1, 0, 2, true};
    }
    ~Motion() override { resetSingletons(); }
    const PassRecord* vectors() { return pass("Main Camera", "MotionVectors"); }
    const PassRecord* blurPass() { return pass("Main Camera", "MotionBlur"); }
};

TEST_F(Motion, TheFeatureNamesItselfAndRunsAtThreeHundredAndFiveHundred) {
    EXPECT_EQ(feature->name, "MotionBlur");
    engine.step(0.1);
    ASSERT_NE(vectors(), nullptr);
    ASSERT_NE(blurPass(), nullptr);
    EXPECT_EQ(vectors()->event, 300);
    EXPECT_EQ(blurPass()->event, 500);
    expectBalanced();
}

TEST_F(Motion, IntensityZeroEnqueuesNothingAndMakesNoRecord) {
    blur->intensity.value = 0;
    engine.step(0.1);
    EXPECT_EQ(vectors(), nullptr);
    EXPECT_EQ(blurPass(), nullptr);
    // A skipped camera also gets no history entry, so nothing is kept for cameras that never blur.
    EXPECT_EQ(feature->motionDataCount(), 0u);
    // The intensity is restored first, so that the missing post-processing is the one reason left
    // for skipping.
    blur->intensity.value = 1;
    cam->gameObject().getComponent<UniversalAdditionalCameraData>()->renderPostProcessing = false;
    engine.step(0.1);
    EXPECT_EQ(vectors(), nullptr) << "post-processing off";
    EXPECT_EQ(feature->motionDataCount(), 0u);
}

TEST_F(Motion, TheStackBlendsTheIntensityByTheVolumesWeight) {
    auto* v = GameObject::find("volume")->getComponent<Volume>();
    v->weight = 0.25f;
    blur->intensity.value = 2;
    // The blend runs from the default 0 towards 2 by the weight: 2 x 0.25 = 0.5.
    EXPECT_FLOAT_EQ(VolumeManager::current().GetComponent<MobileMotionBlur>()->intensity.value, 0.5f);
    blur->intensity.overrideState = false;
    EXPECT_FLOAT_EQ(VolumeManager::current().GetComponent<MobileMotionBlur>()->intensity.value, 0.0f)
        << "a value not overridden keeps the default";
    blur->intensity.overrideState = true;
    v->setEnabled(false);
    EXPECT_FALSE(VolumeManager::current().GetComponent<MobileMotionBlur>()->IsActive());
}

TEST_F(Motion, ANewCameraStartsFromIdentityAndTheHistoryMovesOncePerFrame) {
    engine.step(0.1);
    const MobileMotionData* d = feature->motionData(*cam);
    // The pointer is kept over the following renders on purpose: the checks below read the same
    // record as it changes.
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(same(d->PreviousViewProjectionMatrix(), Matrix4x4::identity())) << "identity first";
    EXPECT_FALSE(d->IsFirstFrame());
    EXPECT_EQ(d->LastFrameActive(), engine.time().frameCount());
    const Matrix4x4 first = d->ViewProjectionMatrix();
    // The exact comparison works because the same camera matrices go through the same
    // multiplication, projection times view.
    EXPECT_TRUE(
        same(first, GL::GetGPUProjectionMatrix(cam->projectionMatrix(), true) * cam->worldToCameraMatrix()));
    const RenderCommand* prev = named(*vectors(), "_PrevViewProjMatrix");
    ASSERT_NE(prev, nullptr);
    EXPECT_TRUE(same(prev->matrix, Matrix4x4::identity()));

    // A second render in the same frame keeps the same previous matrix.
    cam->transform().setPosition({0, 0, 5});
    // Calling the feature by hand, with a renderer of its own, renders the camera again without
    // advancing the frame count.
    RenderingData data;
    data.camera = cam;
    data.postProcessingEnabled = true;
    ScriptableRenderer other;
    feature->AddRenderPasses(other, data);
    EXPECT_TRUE(same(d->PreviousViewProjectionMatrix(), Matrix4x4::identity()));
    // The current matrix follows the moved camera although the previous one stays put. If each
    // render shifted the history, a camera drawn twice in a frame would lose its motion.
    EXPECT_FALSE(same(d->ViewProjectionMatrix(), first));
    const Matrix4x4 second = d->ViewProjectionMatrix();

    engine.step(0.1);
    // What moves into the past is the frame's latest matrix, the one from the second render, not
    // the first.
    EXPECT_TRUE(same(d->PreviousViewProjectionMatrix(), second)) << "the next frame moves it";
}

TEST_F(Motion, ADestroyedCamerasRecordIsDropped) {
    engine.step(0.1);
    EXPECT_EQ(feature->motionDataCount(), 1u);
    GameObject& second = GameObject::create("second");
    second.addComponent<UniversalAdditionalCameraData>().renderPostProcessing = true;
    second.addComponent<Camera>();
    engine.step(0.1);
    EXPECT_EQ(feature->motionDataCount(), 2u);
    destroyImmediate(second);
    // The record goes away during the next frame after the camera is destroyed; the entry of the
    // surviving camera stays.
    engine.step(0.1);
    EXPECT_EQ(feature->motionDataCount(), 1u);
}

TEST_F(Motion, VectorsDrawTheCameraTriangleThenTheTaggedOpaqueObjectsOfTheLayers) {
    auto tagged = std::make_shared<Shader>();
    tagged->passes = {"Forward", "MotionVectors"};
    auto plain = std::make_shared<Shader>();
    plain->passes = {"Forward"};
    // Makes a renderer with its own material on the given layer and returns a pointer, so the draw
    // list can be compared by identity.
    auto see = [](const char* name, std::shared_ptr<Shader> s, int layer) {
        GameObject& go = GameObject::create(name);
        go.setLayer(layer);
        auto& r = go.addComponent<MeshRenderer>();
        r.sharedMaterial = std::make_shared<Material>(std::move(s));
        return &r;
    };
    const Renderer* moving = see("moving", tagged, 3);
    // One object fails each condition: this one is on the right layer but has no MotionVectors
    // pass, the next has the pass but is on layer 4.
    see("still", plain, 3);
    see("elsewhere", tagged, 4);
    feature->layerMask = 1 << 3;
    engine.step(0.1);
    const PassRecord* p = vectors();
    ASSERT_NE(p, nullptr);
    auto tri = of(*p, RenderCommandKind::DrawProcedural);
    ASSERT_EQ(tri.size(), 1u);
    // Three vertices and no mesh: a single triangle covers the screen for the camera's own motion.
    EXPECT_EQ(tri[0]->vertexCount, 3);
    EXPECT_EQ(tri[0]->count, 1);
    EXPECT_EQ(tri[0]->shader, "Hidden/MotionVectors/Camera");
    auto lists = of(*p, RenderCommandKind::DrawRenderers);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0]->renderers, (std::vector<const Renderer*>{moving}));
    EXPECT_EQ(lists[0]->passTags, (std::vector<std::string>{"MotionVectors"}));
    EXPECT_EQ(lists[0]->shader, "Hidden/MotionVectors/Object");
    // The object's tag selects it, but it is drawn with pass 0 of the feature's object shader, not
    // with its own.
    EXPECT_EQ(lists[0]->pass, 0);
    // Masked before comparing, so other per-object flags may be set as well.
    EXPECT_EQ(lists[0]->perObjectData & PerObjectMotionVectors, PerObjectMotionVectors);
    EXPECT_EQ(of(*p, RenderCommandKind::BeginSample).at(0)->name, "Mobile MotionVector");
    EXPECT_NE(cam->depthTextureMode & Camera::DepthTextureMotionVectors, 0);
    const RenderCommand* target = named(*p, "_MotionVectorTexture");
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->descriptor.width, 1080);
    // The release comes last, after both draws have used the target.
    EXPECT_EQ(p->commands.back().kind, RenderCommandKind::ReleaseTemporaryRT);
    expectBalanced();
}

TEST_F(Motion, QualityChoosesTheSizeAndTheMaterialPass) {
    struct Case {
        MotionBlurQuality quality;
        int width, height, pass;
    };
    // High keeps the screen's 1080 x 1920; Low and Medium halve both sides to 540 x 960 and differ
    // only in the material pass.
    for (const Case c :
         {Case{MotionBlurQuality::High, 1080, 1920, 2}, Case{MotionBlurQuality::Low, 540, 960, 0},
          Case{MotionBlurQuality::Medium, 540, 960, 1}}) {
        blur->quality = {c.quality, true};
        blur->threshold = {0.25f, 0, 1, true};
        engine.step(0.1);
        const PassRecord* p = blurPass();
        ASSERT_NE(p, nullptr);
        const RenderCommand* temp = named(*p, MotionBlurRenderPass::kBlurTarget);
        ASSERT_NE(temp, nullptr);
        EXPECT_EQ(temp->descriptor.width, c.width);
        EXPECT_EQ(temp->descriptor.height, c.height);
        EXPECT_EQ(temp->descriptor.depthBufferBits, 16);
        auto blits = of(*p, RenderCommandKind::Blit);
        // The first blit runs the blur material and carries its numbers; the second brings the
        // result back to the screen.
        ASSERT_EQ(blits.size(), 2u);
        EXPECT_EQ(blits[0]->pass, c.pass);
        EXPECT_EQ(blits[0]->floats.at("_Intensity"), 1.0);
        EXPECT_EQ(blits[0]->floats.at("_Threshold"), 0.25);
        EXPECT_EQ(blits[1]->destination.name, "Screen");
        expectBalanced();
    }
}

TEST_F(Motion, WithoutItsShadersNothingIsDrawnAndEveryTargetGoesBack) {
    auto bare = std::make_shared<MotionRenderFeature>();
    ScriptableRenderer& r = *RenderPipeline::current().asset()->GetRenderer(0);
    // The fixture's feature is switched off so that the passes read below belong to the new one,
    // which joins the renderer after the shaders are gone.
    feature->SetActive(false);
    cameraShader.reset();
    objectShader.reset();
    blurShader.reset();
    r.AddRendererFeature(bare);
    engine.step(0.1);
    // The passes are still enqueued and recorded without shaders; just their draws are left out,
    // which is why the targets must balance even here.
    ASSERT_NE(vectors(), nullptr);
    EXPECT_TRUE(of(*vectors(), RenderCommandKind::DrawProcedural).empty());
    EXPECT_TRUE(of(*vectors(), RenderCommandKind::DrawRenderers).empty());
    EXPECT_TRUE(of(*blurPass(), RenderCommandKind::Blit).empty());
    EXPECT_NE(named(*blurPass(), MotionBlurRenderPass::kBlurTarget), nullptr) << "still taken and released";
    EXPECT_TRUE(log.contains("Missing shader. MotionBlurRenderPass"));
    expectBalanced();
}

} // namespace
} // namespace zq
