/*
 * Tests the tools that walk through scenes and switch the rendering quality, from the pure label
 * functions up to packaged scenes worked through their on-screen buttons. The fixture supplies an
 * engine, its GUI and a temporary data folder, and resets the process-wide singletons around each
 * of its tests. A press takes effect in the step that follows it, and a changed label may need one
 * step more, so the order is press, step, then check.
 */
#include "devtools/tools/dev_scenes.h"
#include "devtools/tools/quality_button.h"
#include "devtools/tools/scene_quality_test.h"
#include "devtools/tools/scene_traverse_tool.h"
#include "devtools/tools/tests/packaged_dev_scenes.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/gui/on_screen_gui.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/testing/temp_dir.h"
#include "world/quality/zq_gfx_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct SceneToolsTest : ::testing::Test {
    // The body runs once the members below exist, so the engine is already built when the
    // singletons are reset and the data path is set.
    SceneToolsTest() {
        resetSingletons();
        // The quality service stores the level in the preference store.
        engine.application().persistentDataPath = dir.path().string();
    }
    ~SceneToolsTest() override { resetSingletons(); }
    // Declared before the engine and therefore destroyed after it, so the folder the preferences
    // are stored in outlives the engine.
    test_support::TempDir dir{"zq-devtools"};
    Engine engine;
    OnScreenGui& gui = OnScreenGui::of(engine);

    // Finds the first control with exactly this text, or null. Look it up again after a step,
    // since the controls then describe a new pass.
    const GuiControl* control(const std::string& text) const {
        for (const auto& c : gui.controls())
            if (c.text == text) return &c;
        return nullptr;
    }
    std::string activeScene() { return engine.scenes().activeScene().name(); }
};

// GetQualityName counts from 0 and Label from 1: index 2 and level 3 both give the high label.
// Either one returns the bare prefix when the number is out of range.
TEST(QualityButtonTest, NamesLabelsAndTheCycle) {
    EXPECT_EQ(QualityButton::GetQualityName(0), "画质：低");
    EXPECT_EQ(QualityButton::GetQualityName(2), "画质：高");
    EXPECT_EQ(QualityButton::GetQualityName(3), "画质：");
    EXPECT_EQ(QualityButton::Label(3), "画质：高");
    EXPECT_EQ(QualityButton::Label(0), "画质：") << "an index outside the list shows the prefix alone";
    struct Row {
        int from, to;
    };
    // Levels go down by one and wrap to the top: 3, 2, 1, then 3 again. The 0, which is no level,
    // also leads to 3.
    for (Row r : {Row{1, 3}, Row{2, 1}, Row{3, 2}, Row{0, 3}})
        EXPECT_EQ(QualityButton::Next(r.from), r.to) << r.from;
}

TEST_F(SceneToolsTest, TraversalLayoutScenesAndQuality) {
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    test::registerPackagedDevScenes(engine);
    ASSERT_TRUE(engine.scenes().loadScene("scene_traverse"));
    engine.step(0.02);
    // The tool is still found although the active scene is by now the first one on its list, so it
    // has to survive the scene change.
    auto* tool = GameObject::find("SceneTraverseTool")->getComponent<SceneTraverseTool>();
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(activeScene(), "scene_campaign_txzq");
    ASSERT_NE(ZqGfxMgr::Instance(), nullptr);
    EXPECT_EQ(ZqGfxMgr::Instance()->qualityLevel, 2);

    // The tool's own quality service renders High at 0.85 of the screen, and
    // the GUI works in rendered pixels: a device rendering 1080 x 1920 then.
    EXPECT_EQ(engine.screen().width, 918);
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    engine.step(0.02);
    ASSERT_NE(control("scene_campaign_txzq"), nullptr);
    // The positions follow from the 1080 x 1920 set again above: the field is centred at (1080 -
    // 400) / 2 = 340, the right button starts at 1080 - 200 - 50 = 830, and the bottom row lies at
    // 1920 - 100 = 1820.
    EXPECT_EQ(control("scene_campaign_txzq")->rect, (Rect{340, 50, 400, 50}));
    EXPECT_EQ(control("scene_campaign_txzq")->kind, GuiControlKind::TextField);
    EXPECT_EQ(control("上一个场景")->rect, (Rect{50, 1820, 200, 50}));
    EXPECT_EQ(control("下一个场景")->rect, (Rect{830, 1820, 200, 50}));
    ASSERT_NE(control("画质：中"), nullptr);
    EXPECT_EQ(control("画质：中")->rect, (Rect{440, 1820, 200, 50}));
    EXPECT_EQ(control("画质：中")->style.fontSize, 26);

    // The formation camera hides 0.2 s after the load.
    GameObject* cam = GameObject::find(SceneTraverseTool::kEmbattlePath);
    ASSERT_NE(cam, nullptr);
    // The steps so far add up to 0.12 s here and to 0.23 s after the next one, which puts the two
    // checks on either side of the 0.2 s limit.
    engine.step(0.08);
    EXPECT_TRUE(cam->activeSelf());
    engine.step(0.11);
    EXPECT_FALSE(cam->activeSelf());

    // Going back from the first scene wraps to the last, index 25.
    gui.press("上一个场景");
    engine.step(0.02);
    EXPECT_EQ(tool->showSceneName, "scene_campaign_sgyl002");
    EXPECT_EQ(tool->showIndex, 25);
    EXPECT_EQ(activeScene(), "scene_campaign_sgyl002");
    gui.press("下一个场景");
    engine.step(0.02);
    EXPECT_EQ(tool->showSceneName, "scene_campaign_txzq") << "next on the last is the first";

    std::vector<std::string> labels;
    for (int i = 0; i < 3; ++i) {
        // Each level renders at its own scale, so the button moves: pressed at its centre.
        const Rect r = gui.controls().back().rect;
        gui.pressAt(r.x + r.width / 2, r.y + r.height / 2);
        // The first step handles the press and the second draws the button with its new label.
        // From level 2 the presses give 1, 3 and 2, so the loop ends where it began.
        engine.step(0.02);
        engine.step(0.02);
        labels.push_back(gui.controls().back().text);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"画质：低", "画质：高", "画质：中"}));
    EXPECT_EQ(tool->quality, 2);
    EXPECT_EQ(ZqGfxMgr::Instance()->qualityLevel, 2);
}

TEST_F(SceneToolsTest, TheAutomaticWalkShowsEachSceneForThreeSeconds) {
    auto& tool = GameObject::create("t").addComponent<SceneTraverseTool>();
    tool.listSceneName = {"a", "b"};
    // The scenes are empty because only the change of name matters.
    engine.scenes().registerScene("a", [](Scene&) {});
    engine.scenes().registerScene("b", [](Scene&) {});
    tool.showSceneName = "a";
    tool.startRoutine(tool.LoadSceneAuto());
    EXPECT_EQ(tool.showSceneName, "a");
    for (int i = 0; i < 10; ++i) engine.step(0.25);
    EXPECT_EQ(tool.showSceneName, "a") << "2.5 s";
    for (int i = 0; i < 4; ++i) engine.step(0.25);
    EXPECT_EQ(tool.showSceneName, "b") << "3.5 s";
    EXPECT_EQ(tool.runningRoutineCount(), 1u);
    // Now 26 steps or 6.5 s have passed, more than the 2 x 3 s the two scenes take, so the routine
    // must have finished.
    for (int i = 0; i < 12; ++i) engine.step(0.25);
    EXPECT_EQ(tool.runningRoutineCount(), 0u) << "the walk ends after the last scene";
}

TEST_F(SceneToolsTest, ACopiedQualityTestPointsAtItsCopysCameraAndVolume) {
    auto t = GameObject::createTemplate("test");
    auto& test = t->addComponent<SceneQualityTest>();
    // The camera is created first and is therefore child 0, the volume child 1; the checks on the
    // copy rely on this order.
    test.transCamera = Ref<Transform>(GameObject::create("cam", &t->transform()).transform());
    test.transPostProcess = Ref<Transform>(GameObject::create("volume", &t->transform()).transform());
    GameObject& copy = instantiate(*t);
    const auto* copied = copy.getComponent<SceneQualityTest>();
    EXPECT_EQ(copied->transCamera.get(), &copy.transform().getChild(0));
    EXPECT_EQ(copied->transPostProcess.get(), &copy.transform().getChild(1));
}

TEST_F(SceneToolsTest, TheQualityTestReappliesPostProcessing) {
    test::registerPackagedDevScenes(engine);
    ASSERT_TRUE(engine.scenes().loadScene("quality_test"));
    engine.step(0.02);
    auto* test = GameObject::find("Root/SceneQualityTest")->getComponent<SceneQualityTest>();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(ZqGfxMgr::Instance()->qualityLevel, 2);
    ASSERT_EQ(gui.controls().size(), 1u);
    EXPECT_EQ(gui.controls()[0].text, "画质：中");
    auto* data = GameObject::find("Root/Main Camera")->getComponent<UniversalAdditionalCameraData>();
    ASSERT_NE(data, nullptr);
    // The switch has to be off beforehand, or finding it on after the press would prove nothing.
    ASSERT_FALSE(data->stopNaN);
    gui.press("画质：中");
    engine.step(0.02);
    EXPECT_EQ(test->quality, 1);
    EXPECT_TRUE(data->stopNaN) << "the post-processing switches were applied to the scene's camera";
    engine.step(0.02); // the pass after the press shows the new label
    EXPECT_EQ(gui.controls()[0].text, "画质：低");
    // With quality at 1 this name is the medium one while the button shows low, because the method
    // uses the number as an index from 0 and the button as a level from 1.
    EXPECT_EQ(test->GetQualityName(), "画质：中");
}

} // namespace
} // namespace zq
