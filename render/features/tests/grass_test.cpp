/*
 * Renders frames through an engine and checks what a grass instancing feature draws from the
 * groups in the scene. Each test builds groups on the fixture, steps the engine, then reads the
 * recorded draws of the last frame or the group's buffer, material keywords and property block.
 * The pipeline, lightmap settings and ambient probe are reached through shared current() objects,
 * so the fixture resets the singletons before and after each test. Changes to a group show up with
 * the next step, which is why most tests alternate between changing state and drawing.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/compute_buffer.h"
#include "platform/render/lightmap_settings.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_settings.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/texture_2d.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/features/draw_mesh_instanced_render_feature.h"
#include "render/features/vad_gpu_instance_group.h"
#include "render/instancing/test_instance.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zq {
namespace {

using Group = VAD_GPUInstanceGroup;

struct Grass : ::testing::Test {
    LogCapture log;
    Engine engine;
    Camera* cam = nullptr;
    std::shared_ptr<DrawMeshInstancedRenderFeature> feature =
        std::make_shared<DrawMeshInstancedRenderFeature>();
    std::shared_ptr<Shader> shader = Shader::Named("Grass");
    // The members above are constructed before this body runs, so the reset comes after the engine
    // exists but before the pipeline is asked for its renderer. Resetting after the feature was
    // added could leave it on a renderer that is no longer current.
    Grass() {
        resetSingletons();
        // The position in this list is the pass number the draws report: Forward is 0 and Shadow
        // is 1.
        shader->passes = {"Forward", "Shadow"};
        feature->name = "DrawInstance";
        RenderPipeline::current().asset()->GetRenderer(0)->AddRendererFeature(feature);
        cam = &GameObject::create("Main Camera").addComponent<Camera>();
    }
    ~Grass() override { resetSingletons(); }
    // Object and mesh get the same name, so the label in draws() identifies the group. Without a
    // material argument the group gets one of its own, which keeps its keywords apart from those
    // of other groups. The component belongs to its game object; the reference ends with it.
    Group& group(const char* name, int count, std::shared_ptr<Material> material = nullptr) {
        auto& g = GameObject::create(name).addComponent<Group>();
        g._mesh = std::make_shared<Mesh>();
        g._mesh->name = name;
        g._material = material ? material : std::make_shared<Material>(shader);
        g._instanceInfos.resize(static_cast<std::size_t>(count));
        return g;
    }
    // The instanced draws of the next frame: "mesh xcount pass".
    std::vector<std::string> draws() {
        // Each call renders a new frame, so two calls in a test are two frames and the second one
        // sees whatever was changed in between.
        engine.step(0.1);
        std::vector<std::string> out;
        for (auto* c :
             RenderPipeline::current().lastFrame().commands(RenderCommandKind::DrawMeshInstancedProcedural))
            out.push_back(c->name + " x" + std::to_string(c->count) + " " + std::to_string(c->pass));
        return out;
    }
};

TEST_F(Grass, AllGroupsDrawWithPassZeroBeforeAnyWithPassOne) {
    group("g1", 300);
    group("g2", 12);
    // Sorting is by pass first and by group second. Drawing each group completely before the next
    // would give g1 0, g1 1, g2 0, g2 1 and fail here.
    EXPECT_EQ(draws(), (std::vector<std::string>{"g1 x300 0", "g2 x12 0", "g1 x300 1", "g2 x12 1"}));
    const CameraRecord& rec = RenderPipeline::current().lastFrame().cameras.at(0);
    EXPECT_EQ(rec.pass("DrawInstance")->event, 300);
    // Each command buffer taken for the frame has to be back in the pool once the frame ends.
    EXPECT_EQ(CommandBufferPool::outstanding(), 0);
    GameObject::find("g1")->getComponent<Group>()->setEnabled(false);
    EXPECT_EQ(draws(), (std::vector<std::string>{"g2 x12 0", "g2 x12 1"}));
}

TEST_F(Grass, AnEventBeforeThePrePassesIsRaisedTo150AtCreation) {
    auto early = std::make_shared<DrawMeshInstancedRenderFeature>();
    early->settings.RenderPassEvent = static_cast<RenderPassEvent>(100);
    // The event is adjusted in Create, so it has to be set before this call: 100 becomes 150,
    // while 500 below already lies late enough and stays.
    early->Create();
    EXPECT_EQ(static_cast<int>(early->settings.RenderPassEvent), 150) << "stored back into the settings";
    auto later = std::make_shared<DrawMeshInstancedRenderFeature>();
    later->settings.RenderPassEvent = static_cast<RenderPassEvent>(500);
    later->Create();
    EXPECT_EQ(static_cast<int>(later->settings.RenderPassEvent), 500);
}

TEST_F(Grass, TheFeatureIsGatedByDeviceCameraAndTestToggle) {
    group("g1", 3);
    struct Case {
        const char* what;
        int shaderLevel;
        bool instancing;
        float depth;
        CameraType type;
        int toggle; // -1 none, 0 show off, 1 show on
        bool draws;
    };
    // The rows pin both sides of each limit: shader level 45 draws and 44 does not, camera depths
    // 0 and -1 draw and 1 does not. Without a toggle object the feature draws, so the toggle can
    // only take drawing away.
    const Case cases[] = {
        {"a capable device", 45, true, 0, CameraType::Game, -1, true},
        {"shader level 44", 44, true, 0, CameraType::Game, -1, false},
        {"no instancing", 50, false, 0, CameraType::Game, -1, false},
        {"an overlay camera of depth 1", 50, true, 1, CameraType::Game, -1, false},
        {"a camera below depth 0", 50, true, -1, CameraType::Game, -1, true},
        {"a preview camera", 50, true, 0, CameraType::Preview, -1, false},
        {"the test toggle hiding", 50, true, 0, CameraType::Game, 0, false},
        {"the test toggle showing", 50, true, 0, CameraType::Game, 1, true},
    };
    for (const Case& c : cases) {
        // Each row writes all four settings, so nothing carries over from the row before.
        engine.device().graphicsShaderLevel = c.shaderLevel;
        engine.device().supportsInstancing = c.instancing;
        cam->depth = c.depth;
        cam->cameraType = c.type;
        GameObject* toggle = nullptr;
        if (c.toggle >= 0) {
            toggle = &GameObject::create("toggle");
            toggle->addComponent<TestInstance>().show = c.toggle == 1;
        }
        EXPECT_EQ(!draws().empty(), c.draws) << c.what;
        // Destroyed at once, because a hiding toggle left in the scene would also count in the
        // next row.
        if (toggle) destroyImmediate(*toggle);
    }
}

TEST_F(Grass, TheBufferHoldsEightyBytesAnInstanceMatrixColumnByColumn) {
    Group& g = group("g1", 2);
    // The second instance is the one filled in, so that a wrong stride shows up as wrong numbers;
    // the first starts at byte 0 whatever the stride is.
    g._instanceInfos[1].InstanceLocalMatrix = Matrix4x4::trs({1, 2, 3}, Quaternion::identity(), {1, 1, 1});
    g._instanceInfos[1].LightmapUVs = {0.5f, 0.25f, 0.125f, 0.0625f};
    engine.step(0.1);
    const auto& buffer = g.InstanceLocalInofBuffer();
    ASSERT_TRUE(buffer);
    EXPECT_EQ(buffer->stride(), 80);
    EXPECT_EQ(buffer->type(), ComputeBufferType::Constant);
    ASSERT_EQ(buffer->bytes().size(), 160u);
    // Twenty floats make one 80-byte element: 16 for the matrix, then 4 for the lightmap UVs.
    // Element 1 starts at byte 80 of the 160.
    float f[20];
    std::memcpy(f, buffer->bytes().data() + 80, sizeof f);
    // Column 3 (bytes 48..63 of the element) is the translation.
    EXPECT_EQ((std::vector<float>(f + 12, f + 16)), (std::vector<float>{1, 2, 3, 1}));
    EXPECT_EQ((std::vector<float>(f + 16, f + 20)), (std::vector<float>{0.5f, 0.25f, 0.125f, 0.0625f}));
    // What the draw was handed: the buffer bound from 0 for every instance, the pose and the size.
    auto drawn =
        RenderPipeline::current().lastFrame().commands(RenderCommandKind::DrawMeshInstancedProcedural);
    ASSERT_FALSE(drawn.empty());
    ASSERT_TRUE(drawn[0]->properties);
    const auto* bound = drawn[0]->properties->GetConstantBuffer("InstanceInfos");
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(bound->buffer, buffer);
    EXPECT_EQ(bound->offset, 0);
    // The bound size covers both instances, 2 x 80 bytes, not one element.
    EXPECT_EQ(bound->size, 160);
    EXPECT_EQ(drawn[0]->properties->GetVector("_GrassSize").w, 0.0f);
    EXPECT_TRUE(drawn[0]->properties->HasMatrix("_LocalToWorldMatrix"));
}

TEST_F(Grass, AnEmptyGroupIsNeverDrawnAndBuildsNoBuffer) {
    Group& g = group("g1", 0);
    // A count of zero stops the group before a buffer is made, so a zero-length buffer is never
    // requested.
    EXPECT_TRUE(draws().empty());
    EXPECT_FALSE(g.InstanceLocalInofBuffer());
}

TEST_F(Grass, ReenablingRebuildsTheBufferFromTheCurrentList) {
    Group& g = group("g1", 100);
    draws();
    // Held by value, so the buffer object can still be asked for its validity after the group has
    // dropped it.
    auto first = g.InstanceLocalInofBuffer();
    ASSERT_TRUE(first);
    g.setEnabled(false);
    EXPECT_FALSE(g.InstanceLocalInofBuffer());
    EXPECT_FALSE(first->IsValid()) << "released when disabled";
    // Resized while disabled: the rebuilt buffer has to come from these 150 entries and not from a
    // remembered count of 100.
    g._instanceInfos.resize(150);
    g.setEnabled(true);
    EXPECT_EQ(draws(), (std::vector<std::string>{"g1 x150 0", "g1 x150 1"}));
    EXPECT_EQ(g.InstanceLocalInofBuffer()->count(), 150);
}

TEST_F(Grass, ACountUnlikeTheBuffersRebuildsItBeforeTheDraw) {
    Group& g = group("g1", 100);
    draws();
    g._instanceInfos.resize(150); // no ClearBuffer
    // The buffer still holds 100 elements when this frame starts. Drawing 150 from it would
    // overrun, so the mismatch has to be noticed within the same frame, ahead of both passes.
    EXPECT_EQ(draws(), (std::vector<std::string>{"g1 x150 0", "g1 x150 1"}));
    EXPECT_EQ(g.InstanceLocalInofBuffer()->count(), 150) << "no draw reads past the buffer";
}

TEST_F(Grass, CapturedLightmapsSetKeywordsOnTheSharedMaterialLastGroupWins) {
    auto color = std::make_shared<Texture2D>();
    auto shadow = std::make_shared<Texture2D>();
    // Entry 0 is empty. Entry 1 has a colour and a shadow mask but null between them, which is why
    // the directional keyword is expected to stay off below.
    LightmapSettings::current().lightmaps = {{}, {color, nullptr, shadow}};
    auto shared = std::make_shared<Material>(shader);
    auto capture = [&](const char* name, int index) -> Group& {
        GameObject& go = GameObject::create(name);
        // The object stays inactive until renderer, mesh, material and capture flag are in place,
        // so that enabling the group finds them all.
        go.setActive(false);
        go.addComponent<MeshRenderer>().lightmapIndex = index;
        auto& g = go.addComponent<Group>();
        g._mesh = std::make_shared<Mesh>();
        g._material = shared;
        g._instanceInfos.resize(4);
        g.CaptureLightmap = true;
        go.setActive(true);
        return g;
    };
    Group& lit = capture("lit", 1);
    engine.step(0.1);
    EXPECT_TRUE(shared->IsKeywordEnabled("LIGHTMAP_ON"));
    EXPECT_FALSE(shared->IsKeywordEnabled("DIRLIGHTMAP_COMBINED"));
    EXPECT_TRUE(shared->IsKeywordEnabled("SHADOWS_SHADOWMASK"));
    EXPECT_EQ(lit.materialPropertyBlock().GetTexture("unity_Lightmap"), color);
    EXPECT_EQ(lit.materialPropertyBlock().GetTexture("unity_ShadowMask"), shadow);

    // Both groups use one material, and keywords live on the material, so this group's missing
    // lightmap turns the keyword off for the first group as well.
    Group& unlit = capture("unlit", 7); // outside the scene's lightmaps: no textures, no line
    engine.step(0.1);
    EXPECT_FALSE(unlit.lightmapColor);
    EXPECT_FALSE(shared->IsKeywordEnabled("LIGHTMAP_ON"))
        << "the last group updated sets the shared keywords";
    EXPECT_FALSE(log.contains("需要Mesh Renderer!"));
}

TEST_F(Grass, ACapturingGroupWithoutARendererLogsAndDrawsUnlit) {
    GameObject& go = GameObject::create("tufts");
    go.setActive(false);
    auto& g = go.addComponent<Group>();
    g._mesh = std::make_shared<Mesh>();
    g._material = std::make_shared<Material>(shader);
    g._instanceInfos.resize(2);
    g.CaptureLightmap = true;
    go.setActive(true);
    // The message is there before any frame is stepped, so it comes from activation, and it starts
    // with the object's name.
    EXPECT_TRUE(log.contains("tufts需要Mesh Renderer!"));
    // One group times two passes; the missing renderer costs the lightmap, not the draw.
    EXPECT_EQ(draws().size(), 2u);
    EXPECT_FALSE(g._material->IsKeywordEnabled("LIGHTMAP_ON"));
}

TEST_F(Grass, WithoutCaptureTheAmbientProbeIsTakenOnceIntoTheBlock) {
    RenderSettings::current().ambientProbe(0, 0) = 2;
    Group& g = group("g1", 1);
    engine.step(0.1);
    ASSERT_TRUE(g.SH());
    const auto& sh = g.materialPropertyBlock().shCoefficients();
    ASSERT_EQ(sh.size(), 1u);
    EXPECT_EQ(sh[0](0, 0), 2);
    // The scene's probe changes to 4 after the block has taken 2. A group that copied it every
    // frame would show 4 below.
    RenderSettings::current().ambientProbe(0, 0) = 4;
    engine.step(0.1);
    EXPECT_EQ(g.materialPropertyBlock().shCoefficients().at(0)(0, 0), 2) << "kept from the first time";
}

} // namespace
} // namespace zq
