/*
 * Exercises the developer overlays inside an engine whose time moves by fixed amounts, and judges
 * them by what they leave behind: GUI controls, gizmo shapes, shader globals and the active flags
 * of objects. The usual path is to create objects and components, set their fields, call the
 * fixture's frame() and then read the result. Clock and engine are shared through the fixture, so
 * elapsed time is the sum of the frame() arguments. The last test repeats several of these checks
 * on a packaged scene, which must be registered before it is loaded.
 */
#include "devtools/tools/fixed_fps_tool.h"
#include "devtools/tools/fog_settings_tool.h"
#include "devtools/tools/fx_delay_in_editor.h"
#include "devtools/tools/fx_root_in_editor.h"
#include "devtools/tools/mesh_show_hide_tool.h"
#include "devtools/tools/show_fps.h"
#include "devtools/tools/tests/packaged_dev_scenes.h"
#include "devtools/tools/zq_error_log_info_tool.h"
#include "devtools/tools/zq_my_gizmo.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/gui/debug_draw.h"
#include "platform/gui/on_screen_gui.h"
#include "platform/render/shader_globals.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq {
namespace {

std::shared_ptr<ManualRealClock> clock() { return std::make_shared<ManualRealClock>(); }

struct OverlaysTest : ::testing::Test {
    // Members are built in the order they are declared: the engine takes this clock and the GUI is
    // looked up from the engine, so the three cannot be reordered.
    std::shared_ptr<ManualRealClock> real = clock();
    Engine engine{EngineOptions{real, nullptr}};
    OnScreenGui& gui = OnScreenGui::of(engine);
    // Moves the real clock and the engine by the same dt, clock first, so a component sees the
    // same elapsed time whichever of the two it measures with.
    void frame(double dt) {
        real->advance(dt);
        engine.step(dt);
    }
};

TEST_F(OverlaysTest, ShowFpsAtASteady60) {
    engine.screen().width = 1080;
    auto& fps = GameObject::create("f").addComponent<ShowFPS>();
    frame(1.0 / 60);
    EXPECT_EQ(gui.controls().at(0).text, "FPS: ");
    // Twelve frames of 1/60 s make one 0.2 s measuring window. The first window includes the
    // starting frame too, so only the second one, after 1 + 12 + 12 frames, is expected to read
    // exactly 60.0.
    for (int i = 0; i < 12; ++i) frame(1.0 / 60);
    EXPECT_FALSE(fps.m_FPS.empty()) << "the first 0.2 s also count the frame it started in";
    for (int i = 0; i < 12; ++i) frame(1.0 / 60);
    EXPECT_EQ(fps.m_FPS, "60.0");
    const auto& label = gui.controls().at(0);
    EXPECT_EQ(label.text, "FPS: 60.0");
    EXPECT_EQ(label.rect, (Rect{490, 0, 150, 150}));
    EXPECT_EQ(label.style.fontSize, 30);
    EXPECT_EQ(label.backgroundColor, (Color{0, 0, 0, 1}));
}

TEST_F(OverlaysTest, TheErrorBadgeCountsTheViewersErrorLines) {
    auto& o = GameObject::create("log");
    o.addComponent<LogViewer>();
    o.addComponent<ZqErrorLogInfoTool>();
    frame(0.02);
    // The errors go to the engine log and not to the badge, so the 3 it shows must have come by
    // way of the viewer. The messages differ, which leaves open how repeated lines are counted.
    for (const char* e : {"a", "b", "c"}) EngineLog::instance().error(e);
    frame(0.02);
    const auto& c = gui.controls();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].kind, GuiControlKind::Window);
    EXPECT_EQ(c[0].rect, (Rect{0, 0, 120, 80}));
    EXPECT_EQ(c[1].rect, (Rect{0, 0, 40, 40}));
    EXPECT_EQ(c[1].style.border, (RectOffset{1, -10, 1, 1}));
    EXPECT_EQ(c[2].text, "3");
    EXPECT_EQ(c[2].rect, (Rect{55, 25, 105, 30}));
    EXPECT_EQ(c[2].style.textColor, (Color{1, 0, 0, 1}));
}

TEST_F(OverlaysTest, TheBadgeWithoutAViewerWarnsOnceAndDrawsNothing) {
    // Capturing starts before the component exists, so a warning raised on creation counts as well
    // as one from either frame.
    LogCapture cap;
    GameObject::create("log").addComponent<ZqErrorLogInfoTool>();
    frame(0.02);
    frame(0.02);
    EXPECT_EQ(cap.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(gui.controls().empty());
}

TEST_F(OverlaysTest, FixedFpsAndFog) {
    GameObject::create("fps").addComponent<FixedFPSTool>();
    auto& fog = GameObject::create("fog").addComponent<FogSettingsTool>();
    fog.EnableFog = true;
    frame(0.02);
    EXPECT_EQ(engine.application().targetFrameRate, 30);
    auto& g = ShaderGlobals::current();
    EXPECT_TRUE(g.IsKeywordEnabled("_ENABLE_FOG"));
    // The x parameter is minus one over the width of the fog band: a width of 30 gives -1/30, and
    // the 1e-4 used for an empty band further down gives -10000. With this a, the expected y is
    // about 0.00111.
    const float a = -1.0f / 30;
    const Vector4 p = g.GetGlobalVector("_FogParameter");
    EXPECT_FLOAT_EQ(p.x, a);
    EXPECT_FLOAT_EQ(p.y, a / (a - 30));
    EXPECT_FLOAT_EQ(p.z, 0);
    EXPECT_FLOAT_EQ(p.w, 20);
    EXPECT_FLOAT_EQ(g.GetGlobalVector("_FogColor").y, 0.5f);
    fog.FogEnd = fog.FogStart;
    frame(0.02);
    EXPECT_FLOAT_EQ(g.GetGlobalVector("_FogParameter").x, -1e4f) << "a zero band takes width 1e-4";
    fog.EnableFog = false;
    frame(0.02);
    EXPECT_FALSE(g.IsKeywordEnabled("_ENABLE_FOG"));
}

TEST_F(OverlaysTest, MeshShowHideCases) {
    auto& root = GameObject::create("root");
    // The root stays inactive until the list is filled, because the tool acts on its items as soon
    // as it is activated: the flags below are checked without a frame in between.
    root.setActive(false);
    auto& tool = root.addComponent<MeshShowHideTool>();
    auto& a = GameObject::create("a");
    auto& b = GameObject::create("b");
    auto& c = GameObject::create("c");
    // Each item is a mesh, a delay and a duration. Mesh a shows from 1 s to 1 + 2 = 3 s, so it is
    // still visible at 2.75 s and gone at 3.25 s; the duration of -1 keeps b visible once shown.
    tool.listMeshItem = {{Ref<GameObject>(a), 1, 2}, {Ref<GameObject>(b), 1, -1}, {Ref<GameObject>(c), 0.005f, 2}};
    root.setActive(true);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(b.activeSelf());
    EXPECT_TRUE(c.activeSelf()) << "a delay of 0.005 is none";
    struct Row {
        int frames;
        bool a, b;
    };
    // Frames of 0.25 s: 0.75 s, 1.25 s, 2.75 s, 3.25 s, 5 s.
    for (Row r : {Row{3, false, false}, Row{2, true, true}, Row{6, true, true}, Row{2, false, true}, Row{7, false, true}}) {
        // Steps of 0.25 s add up without rounding error, and no check falls on the 1 s or 3 s
        // limit itself.
        for (int i = 0; i < r.frames; ++i) frame(0.25);
        EXPECT_EQ(a.activeSelf(), r.a) << tool.calcTime;
        EXPECT_EQ(b.activeSelf(), r.b) << tool.calcTime;
    }
}

TEST_F(OverlaysTest, ReenablingTheEffectRestartsItsDelays) {
    auto& fx = GameObject::create("fx");
    auto& part = GameObject::create("part", &fx.transform());
    part.addComponent<FxDelayInEditor>().delayTime = 0.5f;
    part.setActive(false); // gathered although inactive
    auto& root = fx.addComponent<FxRootInEditor>();
    ASSERT_EQ(root.listFxDelayComp.size(), 1u);
    frame(0.25);
    EXPECT_FALSE(part.activeSelf());
    frame(0.3);
    EXPECT_TRUE(part.activeSelf());
    // Time before the restart must not carry over. With 0.55 s already counted, the next 0.25 s
    // would pass the 0.5 s delay and show the part too early.
    fx.setActive(false);
    fx.setActive(true);
    EXPECT_FALSE(part.activeSelf());
    EXPECT_FLOAT_EQ(root.listDelayCalcTime[0], 0);
    frame(0.25);
    EXPECT_FALSE(part.activeSelf());
    frame(0.3);
    EXPECT_TRUE(part.activeSelf());
}

TEST_F(OverlaysTest, OneGizmoSpherePerChild) {
    auto& marks = GameObject::create("marks");
    marks.addComponent<ZqMyGizmo>();
    for (float x : {-2.0f, 0.0f, 3.0f}) GameObject::create("m", &marks.transform()).transform().setPosition({x, 1, 0});
    const auto& shapes = DebugDraw::of(engine).drawGizmos();
    // Three shapes and not four: the parent that holds the component gets no sphere. They come in
    // child order, so index 2 is the child at x = 3.
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[2].centre.x, 3.0f);
    EXPECT_EQ(shapes[2].size.x, 0.5f);
    EXPECT_EQ(shapes[2].color, (Color{1, 0, 0, 1}));
}

TEST_F(OverlaysTest, ACopiedMeshToolTimesItsOwnCopysMeshes) {
    auto t = GameObject::createTemplate("fx");
    auto& tool = t->addComponent<MeshShowHideTool>();
    tool.listMeshItem.push_back({Ref<GameObject>(GameObject::create("mesh", &t->transform())), 1, 2});
    // The reference must be moved to the matching child of the copy; otherwise the copied tool
    // would show and hide the template's mesh.
    GameObject& copy = instantiate(*t);
    const auto* copied = copy.getComponent<MeshShowHideTool>();
    EXPECT_EQ(copied->listMeshItem[0].mesh.get(), &copy.transform().getChild(0).gameObject());
}

TEST_F(OverlaysTest, ThePackagedSceneCarriesEveryOverlay) {
    test::registerPackagedDevScenes(engine);
    ASSERT_TRUE(engine.scenes().loadScene("overlays"));
    // These 25 frames are the same 1 + 12 + 12 as in the frame rate test, about 0.42 s in all,
    // which also ends before the first mesh item's delay does.
    for (int i = 0; i < 25; ++i) frame(1.0 / 60);
    const auto* fps = GameObject::find("Overlays")->getComponent<ShowFPS>();
    EXPECT_EQ(fps->m_FPS, "60.0");
    EXPECT_EQ(engine.application().targetFrameRate, 30);
    EXPECT_TRUE(ShaderGlobals::current().IsKeywordEnabled("_ENABLE_FOG"));
    // The effect found both delayed parts; the mesh items name their meshes.
    const auto* fx = GameObject::find("Fx")->getComponent<FxRootInEditor>();
    EXPECT_EQ(fx->listFxDelayComp.size(), 2u);
    const auto* meshes = GameObject::find("Meshes")->getComponent<MeshShowHideTool>();
    ASSERT_EQ(meshes->listMeshItem.size(), 2u);
    EXPECT_EQ(meshes->listMeshItem[0].mesh.get(), &GameObject::find("Meshes")->transform().getChild(0).gameObject())
        << "the copy's own mesh, not the package's";
    EXPECT_FALSE(meshes->listMeshItem[0].mesh->activeSelf()) << "hidden until its delay";
    EXPECT_EQ(DebugDraw::of(engine).drawGizmos().size(), 2u) << "one sphere per mark";
}

} // namespace
} // namespace zq
