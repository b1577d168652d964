#include "app/game_cameras.h"
#include "app/lua_modules.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/content_module.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/frame_record.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "platform/render/shader.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/testing/temp_dir.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/testing/game_and_ui_cameras.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

std::string problems(const LogCapture& log) {
    std::string out;
    for (LogLevel l : {LogLevel::Warning, LogLevel::Error})
        for (auto& t : log.texts(l)) out += t + "\n";
    return out;
}

struct GameRenderer : ::testing::Test {
    void SetUp() override {
        resetSingletons();
        content::applyContentModules(app::clientContentModules());
    }
    void TearDown() override { resetSingletons(); }
    test_support::TempDir persistent{"zq_game_renderer"};
    LogCapture log;
    Engine engine;
};

// The client's renderer comes from the packaged renderer data with the
// features of its list, and every shader they and the post-processing find
// by name is there: a frame of a post-processing camera logs no error.
TEST_F(GameRenderer, ThePackagedRendererDataMakesEveryFeatureWithItsShaders) {
    content::ContentSystem cs({std::string(ZQ_PACKAGE_DIR) + "/Content", persistent.path().string(), {}});
    auto init = cs.initialize();
    init->driveToEnd();
    ASSERT_EQ(init->status(), content::OperationStatus::Succeeded) << init->error();

    auto renderer = app::makeGameRenderer();
    std::vector<std::string> names;
    for (auto& f : renderer->GetRendererFeatures()) names.push_back(f->name + (f->isActive() ? "" : " (off)"));
    EXPECT_EQ(names, (std::vector<std::string>{"FogOfWar", "MotionBlur", "DrawInstance", "TransitionBlurWave (off)",
                                               "CloudShadow (off)", "FullSceneTint (off)", "CopyOpaqueColor (off)",
                                               "RenderObjects (off)"}));
    // A shader loaded by address keeps the name it declares, which materials
    // report and the fog mask's kernel checks.
    ASSERT_FALSE(renderer->resources.empty());
    for (const char* name : {"Unlit/FOW_ID_Select", "Hidden/CustomUberPost", "Project/FullSceneTint"}) {
        auto shader = Shader::Find(name);
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_EQ(shader->name, name);
    }
    for (auto& f : renderer->GetRendererFeatures()) f->SetActive(true);
    testing_cameras::gameAndUiCameras(renderer, true);
    engine.step(0.1);
    engine.step(0.1);
    const CameraRecord* frame = RenderPipeline::current().lastFrame().camera("Main Camera");
    ASSERT_NE(frame, nullptr);
    EXPECT_NE(frame->pass("PostProcessing"), nullptr) << "the post-processing ran and made its materials";
    EXPECT_FALSE(log.contains("Missing shader")) << problems(log);
    EXPECT_EQ(problems(log), "");
}

// Without the renderer data the client still draws, with the instanced
// feature alone, and says why once.
TEST_F(GameRenderer, WithoutRendererDataTheInstancedDrawsAloneWithOneWarning) {
    auto renderer = app::makeGameRenderer();
    ASSERT_EQ(renderer->GetRendererFeatures().size(), 1u);
    EXPECT_EQ(renderer->GetRendererFeatures()[0]->name, "DrawInstance");
    EXPECT_TRUE(log.contains("zq_client: no renderer data (no content system)"));
}

} // namespace
} // namespace zq
