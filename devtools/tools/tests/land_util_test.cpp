/*
 * The tests press the on-screen buttons of LandUtil and check what each changes: the screen size,
 * quality level, renderer features, scene objects and camera settings. Most start with open, which
 * sets the quality names, loads the land_test scene and runs one frame so that the buttons are
 * drawn. Buttons are found by their label, and the label changes with the state, so a second press
 * needs the new text. The last test builds a nearly empty object instead, to see how LandUtil
 * copes with missing children.
 */
#include "devtools/tools/tests/packaged_dev_scenes.h"
#include "devtools/tools/land_util.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/gui/mobile_touch_camera.h"
#include "platform/gui/on_screen_gui.h"
#include "platform/render/quality_settings.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "platform/render/shader_globals.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The singletons are reset at both ends of a test, in the constructor once the members are built
// and in the destructor while they still exist. The temporary directory is declared before the
// engine, so it outlives the engine that uses it as its data path.
struct LandTest : ::testing::Test {
    LandTest() {
        resetSingletons();
        engine.application().persistentDataPath = dir.path().string();
    }
    ~LandTest() override { resetSingletons(); }
    test_support::TempDir dir{"zq-land"};
    Engine engine;
    OnScreenGui& gui = OnScreenGui::of(engine);

    LandUtil& open() {
        // Four names give the levels 0 to 3. LandUtil starts at level 3, so the names have to be
        // there before the scene loads.
        QualitySettings::current().setNames({"Low", "Medium", "High", "Ultra"});
        test::registerPackagedDevScenes(engine);
        engine.scenes().loadScene("land_test");
        engine.step(0.02);
        return *GameObject::find("LandTest")->getComponent<LandUtil>();
    }
    // Presses the button and lets the next pass draw its new label.
    void press(const std::string& label) {
        // Callers may pass a reference to a control's own text, which later passes replace. The
        // label is therefore used before the first step and not after it.
        gui.press(label);
        engine.step(0.02);
        engine.step(0.02);
    }
    bool drawn(const std::string& label) const {
        for (const auto& c : gui.controls())
            if (c.text == label) return true;
        return false;
    }
    bool feature(const std::string& name) {
        auto asset = QualitySettings::current().renderPipeline();
        for (const auto& f : asset->GetRenderer(0)->rendererFeatures())
            if (f->name == name) return f->isActive();
        // The missing name is reported as a failure because a bare false would look like a feature
        // that is switched off and satisfy an EXPECT_FALSE.
        ADD_FAILURE() << "no feature " << name;
        return false;
    }
};

TEST_F(LandTest, TheButtonsStackFromTheTopLeft) {
    open();
    const auto& c = gui.controls();
    ASSERT_EQ(c.size(), 11u);
    EXPECT_EQ(c[0].text, "渲染分辨率: 1");
    EXPECT_EQ(c[1].text, "隐藏地形-T4M");
    EXPECT_EQ(c[9].text, "画质: 高");
    EXPECT_EQ(c[10].kind, GuiControlKind::TextField);
    // Each control is 50 high with no gap, so control 3 starts at y = 150 and the text field,
    // number 10, at y = 500.
    for (std::size_t i = 0; i < c.size(); ++i) EXPECT_EQ(c[i].rect, (Rect{0, 50.0f * i, 200, 50})) << i;
}

TEST_F(LandTest, SixResolutionPressesReturnToOneAndHalfOfTheScreenIsTruncated) {
    // The size is set before the scene opens, because LandUtil's screenW must hold the full width
    // that the later scales are taken from.
    engine.screen().SetResolution(1080, 2340, true);
    auto& land = open();
    EXPECT_EQ(land.screenW, 1080);
    // The label is read again for each press since it shows the current scale. Five presses reach
    // 0.5, which turns 1080 by 2340 into 540 by 1170.
    for (int i = 0; i < 5; ++i) press(gui.controls()[0].text);
    EXPECT_EQ(gui.controls()[0].text, "渲染分辨率: 0.5");
    EXPECT_EQ(engine.screen().width, 540);
    EXPECT_EQ(engine.screen().height, 1170);
    // The sixth press wraps to index 0 and brings back the full 1080, not a fraction of the
    // current 540.
    press(gui.controls()[0].text);
    EXPECT_EQ(land.resolutionIndex, 0);
    EXPECT_EQ(engine.screen().width, 1080);
}

TEST_F(LandTest, QualityStepsDownWithZoomAndShaderDetail) {
    auto& land = open();
    auto* cam = GameObject::find("LandTest/MainCamera")->getComponent<MobileTouchCamera>();
    struct Row {
        int quality;
        float zoomMax;
        int lod;
        const char* label;
    };
    const Row first{3, 100, 400, "画质: 高"};
    auto check = [&](const Row& r) {
        EXPECT_EQ(land.qualityIndex, r.quality);
        EXPECT_EQ(cam->CamZoomMax, r.zoomMax);
        EXPECT_EQ(cam->CamZoomMin, 35);
        EXPECT_EQ(ShaderGlobals::current().maximumLOD, r.lod);
        EXPECT_EQ(QualitySettings::current().GetQualityLevel(), r.quality);
        EXPECT_TRUE(drawn(r.label)) << r.label;
    };
    check(first);
    // The presses go from level 3 to 2 to 1 and then back to 3, so level 0 is not part of the
    // cycle. Ending on first checks that the wrap restores the zoom and shader limits too.
    for (const Row& r : {Row{2, 70, 300, "画质: 中"}, Row{1, 50, 200, "画质: 低"}, first}) {
        press(gui.controls()[9].text);
        check(r);
    }
}

TEST_F(LandTest, SwitchesReachTheirFeaturesObjectsAndCamera) {
    auto& land = open();
    EXPECT_TRUE(feature("FogOfWar"));
    EXPECT_TRUE(feature("ProjectorShadow"));
    press("关闭迷雾");
    EXPECT_FALSE(feature("FogOfWar"));
    EXPECT_TRUE(drawn("开启迷雾"));
    // Found before the press, because this button switches off both the renderer feature and this
    // object.
    GameObject* projector = GameObject::find("LandTest/Scene/Dynamic/ProjectorShadow");
    press("关闭Projector投影");
    EXPECT_FALSE(feature("ProjectorShadow"));
    EXPECT_FALSE(projector->activeSelf());
    auto* data = GameObject::find("LandTest/MainCamera")->getComponent<UniversalAdditionalCameraData>();
    press("关闭后处理");
    EXPECT_FALSE(data->renderPostProcessing);
    // Switching off post-processing must leave the camera's other settings as they were.
    EXPECT_TRUE(data->stopNaN);
    EXPECT_TRUE(drawn("开启后处理"));
    GameObject* trees = GameObject::find("LandTest/Scene/Static/LM2");
    press("隐藏树木");
    EXPECT_FALSE(trees->activeSelf());
    EXPECT_TRUE(drawn("显示树木"));
    press("显示树木");
    EXPECT_TRUE(trees->activeSelf());
    // The stored flag has to follow the object through hiding and showing, as the label does.
    EXPECT_TRUE(land.listShow[LandUtil::Tree]);
}

TEST_F(LandTest, AMissingLayerLeavesItsButtonInertWithOneWarning) {
    LogCapture log;
    // This test does not call open, so it sets the quality names itself.
    QualitySettings::current().setNames({"Low", "Medium", "High", "Ultra"});
    auto& root = GameObject::create("bare");
    GameObject::create("MainCamera", &root.transform());
    root.addComponent<LandUtil>();
    engine.step(0.02);
    // The count is saved so that switching the root off and on further down can be shown to add no
    // more warnings.
    const std::size_t warnings = log.count(LogLevel::Warning);
    EXPECT_EQ(warnings, 8u) << "one for each path not found";
    EXPECT_TRUE(log.contains("LandUtil: no Scene/Static/LM2 under bare"));
    press("隐藏树木");
    EXPECT_TRUE(drawn("隐藏树木")) << "nothing to hide: the label stays";
    root.setActive(false);
    root.setActive(true);
    EXPECT_EQ(log.count(LogLevel::Warning), warnings) << "one warning per path";
}

} // namespace
} // namespace zq
