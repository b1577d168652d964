#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "render/instancing/draw_mesh_instanced_render_feature.h"
#include "render/instancing/test_instance.h"
#include "render/instancing/vad_gpu_instance_group.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct Instancing : ::testing::Test {
    LogCapture log;
    Engine engine;
    Camera* cam = nullptr;
    Instancing() {
        resetSingletons();
        auto feature = std::make_shared<DrawMeshInstancedRenderFeature>();
        feature->name = "DrawInstance";
        RenderPipeline::current().asset()->GetRenderer(0)->AddRendererFeature(feature);
        cam = &GameObject::create("Main Camera").addComponent<Camera>();
        auto shader = Shader::Named("Grass");
        shader->passes = {"Forward", "Shadow"};
        for (const char* name : {"tufts", "stones"}) {
            auto& g = GameObject::create(name).addComponent<VAD_GPUInstanceGroup>();
            g.mesh = std::make_shared<Mesh>();
            g.mesh->name = std::string(name) + " mesh";
            g.material = std::make_shared<Material>(shader);
            g.instances.resize(name[0] == 't' ? 300 : 12);
        }
    }
    ~Instancing() override { resetSingletons(); }
    // The instanced draws of the last frame: "mesh xcount pass".
    std::vector<std::string> draws() {
        engine.step(0.1);
        std::vector<std::string> out;
        for (auto* c : RenderPipeline::current().lastFrame().commands(RenderCommandKind::DrawMeshInstanced))
            out.push_back(c->name + " x" + std::to_string(c->count) + " " + c->passName);
        return out;
    }
};

TEST_F(Instancing, EveryEnabledGroupIsDrawnPerPassForEligibleCameras) {
    EXPECT_EQ(draws(), (std::vector<std::string>{"tufts mesh x300 Forward", "tufts mesh x300 Shadow",
                                                 "stones mesh x12 Forward", "stones mesh x12 Shadow"}));
    EXPECT_EQ(RenderPipeline::current().lastFrame().cameras.at(0).pass("DrawInstance")->event, 300);
    GameObject::find("tufts")->getComponent<VAD_GPUInstanceGroup>()->setEnabled(false);
    EXPECT_EQ(draws().size(), 2u);
    EXPECT_EQ(VAD_GPUInstanceGroup::actives().size(), 1u);
}

TEST_F(Instancing, TheFeatureIsGatedByDeviceCameraAndTestToggle) {
    struct Case {
        const char* what;
        int shaderLevel;
        bool instancing;
        float depth;
        CameraType type;
        int toggle; // -1 none, 0 show off, 1 show on
        bool draws;
    };
    const Case cases[] = {
        {"a capable device", 45, true, 0, CameraType::Game, -1, true},
        {"shader level 44", 44, true, 0, CameraType::Game, -1, false},
        {"no instancing", 50, false, 0, CameraType::Game, -1, false},
        {"a camera above depth 0", 50, true, 1, CameraType::Game, -1, false},
        {"a camera below depth 0", 50, true, -1, CameraType::Game, -1, true},
        {"a preview camera", 50, true, 0, CameraType::Preview, -1, false},
        {"the test toggle hiding", 50, true, 0, CameraType::Game, 0, false},
        {"the test toggle showing", 50, true, 0, CameraType::Game, 1, true},
    };
    for (const Case& c : cases) {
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
        if (toggle) destroyImmediate(*toggle);
    }
    EXPECT_EQ(TestInstance::instance(), nullptr);
}

TEST(TestInstanceButton, TogglesShowFromTheMiddleOfTheScreen) {
    Engine engine;
    auto& t = GameObject::create("t").addComponent<TestInstance>();
    EXPECT_EQ(TestInstance::instance(), &t);
    EXPECT_EQ(t.buttonRect(), (Rect{490, 960, 150, 150}));
    t.Toggle();
    EXPECT_FALSE(t.show);
    t.setEnabled(false);
    EXPECT_EQ(TestInstance::instance(), nullptr);
}

} // namespace
} // namespace zq
