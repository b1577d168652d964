/*
 * Renders small scenes through a CustomForwardRenderer and checks the commands recorded by the
 * pass of the CustomRenderObjects feature: which renderers it draws, with what sorting, depth and
 * stencil state, and which camera matrices are set around the draw. The fixture supplies the
 * pipeline asset, the renderer and one main camera; a test adds meshes and a feature, steps the
 * engine, then looks the pass up by name. The pass takes its settings when the feature joins the
 * renderer or when Create is called, so they are filled in before that.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/custom_render_objects.h"
#include "render/features/tests/pass_reading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace zq {
namespace {

using namespace testing_passes;
using ::testing::UnorderedElementsAre;

struct RenderObjectsFixture : ::testing::Test {
    LogCapture log;
    Engine engine;
    // Shared with the pipeline asset, so features added to or cleared from it later reach the
    // pipeline without setting the asset again.
    std::shared_ptr<CustomForwardRenderer> renderer = std::make_shared<CustomForwardRenderer>();
    // The pass name decides what a feature picks up: UniversalForward is among the tags used by
    // default, while Outline is drawn only when a feature lists it.
    std::shared_ptr<Shader> lit = std::make_shared<Shader>();
    std::shared_ptr<Shader> outline = std::make_shared<Shader>();
    RenderObjectsFixture() {
        resetSingletons();
        lit->name = "Lit";
        lit->passes = {"UniversalForward"};
        outline->name = "Outline";
        outline->passes = {"Outline"};
        auto asset = std::make_shared<UniversalRenderPipelineAsset>();
        asset->renderers.push_back(renderer);
        RenderPipeline::current().setAsset(asset);
        GameObject::create("Main Camera").addComponent<Camera>();
    }
    ~RenderObjectsFixture() override { resetSingletons(); }
    // Each object gets a material of its own, so the queue set here affects no other object even
    // when they share a shader.
    const Renderer* object(const char* name, int layer, int queue, const std::shared_ptr<Shader>& shader) {
        GameObject& go = GameObject::create(name);
        go.setLayer(layer);
        auto& r = go.addComponent<MeshRenderer>();
        r.sharedMaterial = std::make_shared<Material>(shader);
        r.sharedMaterial->setRenderQueue(queue);
        return &r;
    }
    // The mask holds one bit per layer, while object() takes the layer number: layer 8 is matched
    // by 1 << 8, which is 256. The filter is filled in before the feature joins the renderer,
    // because joining builds the pass.
    std::shared_ptr<CustomRenderObjects> feature(CustomRenderObjectsPass::RenderQueueType queue, int mask) {
        auto f = std::make_shared<CustomRenderObjects>();
        f->name = "Actors";
        f->settings.filterSettings.RenderQueueType = queue;
        f->settings.filterSettings.LayerMask = mask;
        renderer->AddRendererFeature(f);
        return f;
    }
    // Returns null when the pass was not recorded, and also when it holds no draw or more than
    // one, so a non-null result proves there was exactly one. The pointer aims into the pass's own
    // command list, which the camera test uses to work out positions.
    const RenderCommand* draw() {
        const PassRecord* p = pass("Main Camera", CustomRenderObjectsPass::kPassName);
        if (!p) return nullptr;
        auto draws = of(*p, RenderCommandKind::DrawRenderers);
        return draws.size() == 1 ? draws[0] : nullptr;
    }
};

TEST_F(RenderObjectsFixture, TheDefaultsDrawNothingAfterTheOpaqueObjects) {
    CustomRenderObjects f;
    EXPECT_EQ(f.settings.passTag, "CustomRenderObjectsFeature");
    EXPECT_EQ(f.settings.Event, RenderPassEvent::AfterRenderingOpaques);
    EXPECT_EQ(f.settings.filterSettings.RenderQueueType, CustomRenderObjectsPass::RenderQueueType::All);
    EXPECT_EQ(f.settings.filterSettings.LayerMask, 0);
    EXPECT_FALSE(f.settings.cameraSettings.overrideCamera);
    EXPECT_TRUE(f.settings.cameraSettings.restoreCamera);
    EXPECT_FLOAT_EQ(f.settings.cameraSettings.cameraFieldOfView, 60);
    EXPECT_EQ(f.settings.depthCompareFunction, CompareFunction::LessEqual);
    EXPECT_TRUE(f.settings.enableWrite);

    // This object would match by queue and by shader pass, so only the empty layer mask can keep
    // it out. The draw command is still recorded, with a count of 0.
    object("actor", 8, 2000, lit);
    feature(CustomRenderObjectsPass::RenderQueueType::All, 0);
    engine.step(0.1);
    ASSERT_NE(draw(), nullptr);
    EXPECT_EQ(draw()->count, 0) << "no layers chosen";
    EXPECT_EQ(pass("Main Camera", CustomRenderObjectsPass::kPassName)->event, 300);
    // No pass names were given to the feature, so these are the tags it falls back on.
    EXPECT_THAT(draw()->passTags, UnorderedElementsAre("SRPDefaultUnlit", "UniversalForward", "UniversalForwardOnly"));
    expectBalanced();
}

TEST_F(RenderObjectsFixture, QueueAllDrawsOpaqueAndTransparentInOnePassWithOpaqueSorting) {
    struct Case {
        CustomRenderObjectsPass::RenderQueueType queue;
        std::vector<std::string> drawn;
        SortingCriteria sorting;
    } cases[] = {
        {CustomRenderObjectsPass::RenderQueueType::All, {"solid", "glass"}, SortingCriteria::CommonOpaque},
        {CustomRenderObjectsPass::RenderQueueType::Opaque, {"solid"}, SortingCriteria::CommonOpaque},
        {CustomRenderObjectsPass::RenderQueueType::Transparent, {"glass"}, SortingCriteria::CommonTransparent},
    };
    // The last two objects must never appear: one is on layer 9, outside the mask, and the other
    // has only an Outline pass. The queue then decides between the first two, 2000 counting as
    // opaque and 3000 as transparent.
    object("solid", 8, 2000, lit);
    object("glass", 8, 3000, lit);
    object("elsewhere", 9, 2000, lit);
    object("untagged", 8, 2000, outline);
    for (const Case& c : cases) {
        // Without this the features of earlier rows would stay on the renderer and add passes
        // under the same name, so the lookup by name could read the wrong row.
        renderer->GetRendererFeatures().clear();
        feature(c.queue, 1 << 8);
        engine.step(0.1);
        ASSERT_NE(draw(), nullptr);
        std::vector<std::string> drawn;
        for (const Renderer* r : draw()->renderers) drawn.push_back(r->gameObject().name());
        // The order counts as well: with All, the solid object at queue 2000 has to come before
        // the glass at 3000.
        EXPECT_EQ(drawn, c.drawn) << static_cast<int>(c.queue);
        EXPECT_EQ(draw()->sortingCriteria, static_cast<int>(c.sorting));
        EXPECT_FALSE(draw()->renderState.overrideDepth) << "the shaders' own depth state";
        EXPECT_FALSE(draw()->renderState.stencil.overrideStencilState);
        const PassRecord* p = pass("Main Camera", CustomRenderObjectsPass::kPassName);
        ASSERT_NE(named(*p, "CustomRenderObjectsFeature"), nullptr) << "profiled under the feature's tag";
    }
}

TEST_F(RenderObjectsFixture, CreateHandsTheOverridesToThePass) {
    // Built by hand because feature() adds the feature to the renderer at once, before the
    // overrides could be set.
    auto f = std::make_shared<CustomRenderObjects>();
    f->settings.filterSettings.PassNames = {"Outline"};
    f->settings.overrideMaterial = std::make_shared<Material>(outline);
    f->settings.overrideMaterialPassIndex = 0;
    f->settings.overrideDepthState = true;
    f->settings.enableWrite = false;
    f->settings.depthCompareFunction = CompareFunction::Greater;
    f->settings.stencilSettings.overrideStencilState = true;
    f->settings.stencilSettings.stencilReference = 3;
    f->settings.stencilSettings.passOperation = StencilOp::Replace;
    f->settings.filterSettings.LayerMask = 1 << 8;
    renderer->AddRendererFeature(f);
    // Read before any frame is stepped, which shows that the state is made when the feature joins
    // and not during rendering.
    const auto& state = f->pass()->renderStateBlock();
    EXPECT_TRUE(state.overrideDepth);
    EXPECT_FALSE(state.depthWrite);
    EXPECT_EQ(state.depthCompare, CompareFunction::Greater);
    EXPECT_TRUE(state.stencil.overrideStencilState);
    EXPECT_EQ(state.stencil.stencilReference, 3);
    EXPECT_EQ(state.stencil.passOperation, StencilOp::Replace);

    // The same kind of object that the default tags leave out is drawn here, because the feature
    // lists the Outline pass.
    object("untagged", 8, 2000, outline);
    engine.step(0.1);
    ASSERT_NE(draw(), nullptr);
    EXPECT_EQ(draw()->count, 1);
    EXPECT_EQ(draw()->shader, "Outline");
    EXPECT_EQ(draw()->pass, 0);
    EXPECT_TRUE(draw()->renderState == state) << "the draw carries the state in place of the shaders'";
}

TEST_F(RenderObjectsFixture, TheCameraOverrideDrawsFromItsOwnViewAndRestoresTheCamerasAfter) {
    object("hero", 3, 2000, lit);
    // A portrait screen has an aspect of 1080 / 1920 = 0.5625, so a projection that ignored the
    // aspect or turned it upside down would fail below.
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    Camera& cam = *RenderPipeline::current().cameras().at(0);
    cam.orthographic = false;
    cam.gameObject().transform().setPosition({1, 2, -10});
    // An override sets three matrices before the draw, and restoring sets three more after it,
    // giving 0, 3 or 6. With override off, the restore flag adds nothing.
    struct Case {
        bool override, restore;
        std::size_t matrices;
    } cases[] = {{false, true, 0}, {true, false, 3}, {true, true, 6}};
    for (const Case& c : cases) {
        auto f = feature(CustomRenderObjectsPass::RenderQueueType::All, 1 << 3);
        f->settings.cameraSettings = {c.override, c.restore, {0.5f, -1, 2, 0}, 30};
        // feature() has already added the feature with the default camera settings, so the pass
        // has to be built again to take over the new ones.
        f->Create();
        engine.step(0.1);
        const PassRecord* p = pass("Main Camera", CustomRenderObjectsPass::kPassName);
        ASSERT_NE(p, nullptr);
        auto matrices = of(*p, RenderCommandKind::SetGlobalMatrix);
        ASSERT_EQ(matrices.size(), c.matrices) << c.override << c.restore;
        // Done before the continue below, which would otherwise leave this row's feature in place
        // for the next row. The recorded pass is still read afterwards.
        renderer->GetRendererFeatures().clear();
        if (!c.override) continue;
        // Set before the draw: the camera's view moved by the offset, a
        // perspective of 30 degrees.
        const Matrix4x4 camView = cam.worldToCameraMatrix();
        const Matrix4x4& view = matrices[0]->matrix;
        EXPECT_EQ(matrices[0]->name, "unity_MatrixV");
        // The offset is added to the translation column. The unrotated camera at x = 1 has -1
        // there, so the moved view has -0.5; in y, -2 becomes -3.
        EXPECT_NEAR(view.at(0, 3), camView.at(0, 3) + 0.5f, 1e-4f);
        EXPECT_NEAR(view.at(1, 3), camView.at(1, 3) - 1, 1e-4f);
        EXPECT_NEAR(view.at(2, 3), camView.at(2, 3) + 2, 1e-4f);
        // An entry of the rotation part stays as it was, since the offset only moves the view.
        EXPECT_FLOAT_EQ(view.at(0, 0), camView.at(0, 0));
        EXPECT_EQ(matrices[1]->name, "glstate_matrix_projection");
        // A perspective matrix scales y by the cotangent of half the field of view: half of 30 is
        // 15 degrees, giving about 3.732. Dividing by the aspect of 0.5625 gives about 6.635 for
        // x. The y entry is compared without its sign, so a vertically flipped projection also
        // passes.
        const float cot = 1 / std::tan(15 * math::kDeg2Rad);
        EXPECT_NEAR(std::fabs(matrices[1]->matrix.at(1, 1)), cot, 1e-4f);
        EXPECT_NEAR(matrices[1]->matrix.at(0, 0), cot / (1080.0f / 1920.0f), 1e-3f);
        // Both pointers aim into the same command list, so subtracting its start turns them into
        // positions that show what was recorded first. The third matrix must come before the draw
        // and the fourth after it.
        const std::size_t drawAt = static_cast<std::size_t>(draw() - p->commands.data());
        EXPECT_LT(static_cast<std::size_t>(matrices[2] - p->commands.data()), drawAt);
        if (c.restore) {
            EXPECT_GT(static_cast<std::size_t>(matrices[3] - p->commands.data()), drawAt);
            EXPECT_EQ(matrices[3]->name, "unity_MatrixV");
            // The whole matrix is compared, so what is put back must be the camera's own view and
            // not merely one with the offset removed from a few entries.
            for (int r = 0; r < 4; ++r)
                for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(matrices[3]->matrix.at(r, k), camView.at(r, k));
        }
    }
}

} // namespace
} // namespace zq
