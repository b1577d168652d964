/*
 * Checks button-driven window flow at two levels. UIFlowTest builds window templates in memory,
 * hangs a UIFlowTool on them and lets the window manager open them from a fake source;
 * PackagedUIFlowTest packs the real content/DevScenes files and runs the ui_flow scene from them.
 * Both advance the engine in 0.1 s frames, press buttons by window and button name, and compare
 * the names of the windows the manager then holds. Singletons carry the manager and the window
 * configuration between calls, so both fixtures reset them before and after a test.
 */
#include "devtools/tools/dev_event_bus_ticker.h"
#include "devtools/tools/dev_scenes.h"
#include "devtools/tools/ui_flow_start_tool.h"
#include "devtools/tools/ui_flow_tool.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_system.h"
#include "devtools/tools/tests/packaged_dev_scenes.h"
#include "platform/ui/rect_transform.h"
#include "resources/assets/addressable_asset_manager.h"
#include "tools/contentpack/testing/packed_content.h"
#include "ui/tests/ui_test_support.h"
#include "ui/zq_lua_event_trigger_listener.h"
#include "ui/zq_ui_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace zq {
namespace {

using namespace zq::test;

// Clicks the button "Main/<button>" of an open window. Windows opened by the
// click start, and those closed go, in the next frame (the bus's timer
// events close them).
void clickIn(Engine& engine, ZqUIMgr& mgr, const std::string& window, const std::string& button) {
    // A failed ASSERT returns from this helper only. The calling test records the failure but goes
    // on to its next line.
    auto r = mgr.GetUIByName(window);
    ASSERT_TRUE(r && r->transRoot) << window;
    Transform* b = r->transRoot->find("Main/" + button);
    ASSERT_TRUE(b) << button;
    auto* l = b->gameObject().getComponent<ZqLuaEventTriggerListener>();
    ASSERT_TRUE(l) << button;
    // The listener is called directly, so a default event will do and no screen position or hit
    // test takes part. Taps through the event system are covered by the packaged test.
    PointerEventData data;
    l->OnPointerClick(data);
    engine.step(0.1);
}

// Names come in the manager's own listing order, and the tests compare whole vectors. With A
// opened before B the result must be {A, B}, so a change of order fails as well as a stray or
// absent window.
std::vector<std::string> openWindows(const ZqUIMgr& mgr) {
    std::vector<std::string> names;
    for (auto& r : mgr.listCachedUI()) names.push_back(r->uiName);
    return names;
}

// The templates live in the fake source and the manager opens copies of them. A test therefore
// sets up its templates first, then the configuration, and only then creates a window.
struct UIFlowTest : ::testing::Test {
    Engine engine;
    LogCapture capture;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    ZqUIMgr* mgr = nullptr;
    // Templates are given the address of this vector and report into it, for example "B param 7"
    // when B is handed the value 7.
    std::vector<std::string> log;

    void SetUp() override {
        // Window configuration sits in a singleton. Without this reset an entry registered by an
        // earlier test could still be found, and the check that "Start" is unconfigured would
        // depend on test order.
        resetSingletons();
        MainThread::bindCurrent();
        // mgr is null until this call fills it in. The returned object also receives the ticker,
        // so the event bus runs in the same engine steps as the manager.
        makeWindowManager(source, mgr).addComponent<DevEventBusTicker>();
    }
    void TearDown() override { resetSingletons(); }

    void run(double seconds) {
        // Adding 0.5 before the cut to int rounds to the nearest frame count: 0.9 gives 9.5 and so
        // 9 steps, 0.2 gives 2 steps. Without it, a product just below a whole number would lose a
        // frame.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) engine.step(0.1);
    }
    // A window template whose tool wires the given entries to buttons named
    // after them (an entry without a name gets no button).
    UIFlowTool& window(const std::string& name,
                       std::vector<std::pair<std::string, UIFlowTool::ButtonClickParam>> entries) {
        // The template is stored under the window's name first and then changed in place, so the
        // tool and buttons added below belong to what the manager will copy.
        source->templates[name] = makeTemplate(name, &log);
        GameObject& t = *source->templates[name];
        auto& tool = t.addComponent<UIFlowTool>();
        for (auto& [button, e] : entries) {
            // The button must be set before push_back, which copies the entry. It is created under
            // "Main" because clickIn looks there. The entries were passed by value, so the
            // caller's own params stay without a button and can be reused.
            if (!button.empty()) e.button = GameObject::create(button, t.transform().find("Main"));
            tool.ButtonClickList.push_back(e);
        }
        return tool;
    }
    // Fields not set here keep their defaults. In particular both object lists stay absent, which
    // is different from being empty.
    static UIFlowTool::ButtonClickParam param(UIFlowTool::ClickType type, std::string ui = {}) {
        UIFlowTool::ButtonClickParam p;
        p.clickType = type;
        p.uiName = std::move(ui);
        return p;
    }
    void click(const std::string& window, const std::string& button) { clickIn(engine, *mgr, window, button); }
    // The extra frame lets the new window start, which is when its buttons can be expected to
    // answer a click.
    void create(const std::string& name) {
        mgr->CreateUI(name, Value());
        engine.step(0.1);
    }
    std::vector<std::string> open() const { return openWindows(*mgr); }
};

// Covers the delay and the defaults the start tool supplies when no configuration names its
// window.
TEST_F(UIFlowTest, AnUnconfiguredStartWindowOpensAfterASecondAsAStackWindow) {
    window("Start", {});
    GameObject::create("starter").addComponent<UIFlowStartTool>().startUIName = "Start";
    // Nine frames stay under the one-second delay and two more pass it, to 1.1 s. Stopping at
    // exactly 1.0 s would leave the result to rounding in the summed frame times.
    run(0.9);
    EXPECT_TRUE(open().empty());
    // The entry must not exist yet either: the start tool registers the properties when it opens
    // the window, not when it is created.
    EXPECT_FALSE(ZqUIConfig::Instance().Find("Start"));
    run(0.2);
    EXPECT_EQ(open(), std::vector<std::string>{"Start"});
    auto p = ZqUIConfig::Instance().Find("Start");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->layer, 3);
    EXPECT_EQ(p->effectIn, 0);
    EXPECT_EQ(p->effectOut, 0);
    EXPECT_FALSE(p->hideOtherWhenOpen);
    EXPECT_TRUE(p->forbidOtherUITouch);
    EXPECT_FALSE(p->needBlurBg);
    EXPECT_FALSE(p->openUIAdaptive);
    // Compared with a default-constructed property, so the test follows the default size rather
    // than fixing a number.
    EXPECT_EQ(p->uiSize, ZqUIProperty{}.uiSize);
}

// Counterpart of the test above: an entry that already exists must win over the start tool's
// defaults.
TEST_F(UIFlowTest, AConfiguredStartWindowKeepsItsProperties) {
    window("Start", {});
    ZqUIConfigEntry e = entry("Start", 1);
    // The configured value reads back as false below, while the start tool would give an
    // unconfigured window true. Layer 1 against the default 3 works the same way, so an overwrite
    // would show in both.
    e.forbidOtherUITouch = {true, false};
    mgr->InitConfig({e});
    auto before = ZqUIConfig::Instance().Find("Start");
    GameObject::create("starter").addComponent<UIFlowStartTool>().startUIName = "Start";
    run(1.1);
    EXPECT_EQ(open(), std::vector<std::string>{"Start"});
    // The lookup must give what it gave before the starter ran, which rules out a fresh
    // registration in place of the old one.
    EXPECT_EQ(ZqUIConfig::Instance().Find("Start"), before);
    EXPECT_EQ(before->layer, 1);
    EXPECT_FALSE(before->forbidOtherUITouch);
}

// Walks one pair of windows through opening beside, opening again, closing by name and replacing.
TEST_F(UIFlowTest, SwitchAndRemoveDriveTheWindowManager) {
    auto toB = param(UIFlowTool::ClickType::SwitchUI, "B");
    toB.uiParam = Value(7);
    // Copied after uiParam is set, so both entries carry 7 and differ only in whether A closes
    // itself.
    auto toBAlone = toB;
    toBAlone.removeSelfUI = true;
    window("A", {{"Btn_B", toB}, {"Btn_BAlone", toBAlone}});
    // RemoveUI closes the window named in uiName. B names itself, which makes this its close
    // button.
    window("B", {{"Btn_Close", param(UIFlowTool::ClickType::RemoveUI, "B")}});
    mgr->InitConfig({entry("A", 3), entry("B", 3)});
    create("A");
    click("A", "Btn_B");
    // Without removeSelfUI the window that was clicked stays open, so A is still listed before B.
    EXPECT_EQ(open(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(capture.contains("<color=green>点击按钮：Btn_B，类型：SwitchUI</color>"));
    // B is open: it is handed the parameter again.
    log.clear();
    click("A", "Btn_B");
    // The log was cleared just before this click, so the count covers this click alone: exactly
    // one hand-over, and no second copy of B in the list afterwards.
    EXPECT_EQ(std::count(log.begin(), log.end(), "B param 7"), 1) << testing::PrintToString(log);
    click("B", "Btn_Close");
    EXPECT_EQ(open(), std::vector<std::string>{"A"});
    EXPECT_TRUE(capture.contains("<color=green>点击按钮：Btn_Close，类型：RemoveUI</color>"));
    // B was closed by the step before, so this click both opens B and removes A. Only B may
    // remain.
    click("A", "Btn_BAlone");
    EXPECT_EQ(open(), std::vector<std::string>{"B"});
}

// Pins the order in which one entry's lists are applied, and that the tool acts on the open copy.
TEST_F(UIFlowTest, ShowAndHideListsEndWithTheHidden) {
    source->templates["A"] = makeTemplate("A", &log);
    GameObject& t = *source->templates["A"];
    Transform* main = t.transform().find("Main");
    GameObject& both = GameObject::create("both", main);
    GameObject& shown = GameObject::create("shown", main);
    GameObject& hidden = GameObject::create("hidden", main);
    // Starts inactive so that its activation by the click can be seen. The other two start active,
    // so their hiding can be seen.
    shown.setActive(false);
    auto& tool = t.addComponent<UIFlowTool>();
    auto e = param(UIFlowTool::ClickType::HideOrShowUINode);
    e.button = GameObject::create("Btn", main);
    // "both" is put in the two lists on purpose. Showing runs first and hiding second, so it must
    // end inactive; the reverse order would leave it active.
    e.showObjList = std::vector<Ref<GameObject>>{Ref<GameObject>(both), Ref<GameObject>(shown)};
    e.hideObjList = std::vector<Ref<GameObject>>{Ref<GameObject>(both), Ref<GameObject>(hidden)};
    tool.ButtonClickList.push_back(e);
    // Its hide list is never assigned, which gives the case of an absent list at the end of the
    // test.
    auto onlyShow = param(UIFlowTool::ClickType::HideOrShowUINode);
    onlyShow.button = GameObject::create("BtnShow", main);
    onlyShow.showObjList = std::vector<Ref<GameObject>>{Ref<GameObject>(hidden)};
    tool.ButtonClickList.push_back(onlyShow);
    mgr->InitConfig({entry("A", 3)});
    create("A");
    // The entries were filled with references to the template's objects. Checking the copy's
    // children shows that opening the window redirected those references to the copy. The pointer
    // stays usable for both clicks because A is not closed.
    Transform* copy = mgr->GetUIByName("A")->transRoot->find("Main");
    click("A", "Btn");
    EXPECT_FALSE(copy->find("both")->gameObject().activeSelf());
    EXPECT_TRUE(copy->find("shown")->gameObject().activeSelf());
    EXPECT_FALSE(copy->find("hidden")->gameObject().activeSelf());
    // The template is left alone.
    EXPECT_TRUE(both.activeSelf());
    // An absent hide list is skipped.
    click("A", "BtnShow");
    // The first click turned this object off, so finding it active must be the work of BtnShow.
    EXPECT_TRUE(copy->find("hidden")->gameObject().activeSelf());
}

// Three cases share one window: an entry with no button, a button with no entry, and an entry
// whose type has no action.
TEST_F(UIFlowTest, EntriesWithoutAButtonGetNoHandlerAndUnknownTypesDoNothing) {
    // The value 9 is none of the types the tool acts on. The entry still names B, so treating it
    // as a switch by mistake would open B and fail the check on the open windows.
    auto odd = param(static_cast<UIFlowTool::ClickType>(9), "B");
    window("A", {{"", param(UIFlowTool::ClickType::SwitchUI, "B")}, {"Btn_Odd", odd}});
    // This button is added beside the tool's list, so nothing ties it to an entry and it must stay
    // without a listener.
    GameObject::create("Btn_Plain", source->templates["A"]->transform().find("Main"));
    mgr->InitConfig({entry("A", 3), entry("B", 3)});
    create("A");
    Transform* main = mgr->GetUIByName("A")->transRoot->find("Main");
    EXPECT_FALSE(main->find("Btn_Plain")->gameObject().getComponent<ZqLuaEventTriggerListener>());
    auto* l = main->find("Btn_Odd")->gameObject().getComponent<ZqLuaEventTriggerListener>();
    ASSERT_TRUE(l);
    // One handler exactly: a second registration would run the entry's action twice for each
    // click.
    EXPECT_EQ(l->onPointerClick.size(), 1u);
    click("A", "Btn_Odd");
    EXPECT_EQ(open(), std::vector<std::string>{"A"});
    // The click is still logged. With no name for the type, the message carries its number
    // instead.
    EXPECT_TRUE(capture.contains("<color=green>点击按钮：Btn_Odd，类型：9</color>"));
}

// The packaged "ui_flow" as the preview runs it: content/DevScenes packed by
// the content tool, the scene registered and loaded through the content
// system, its windows loaded by the window manager through the asset layer.
struct PackagedUIFlowTest : ::testing::Test {
    Engine engine;
    LogCapture capture;
    // Made in SetUp and dropped in TearDown, so that its end comes while the engine still exists.
    std::unique_ptr<test_support::PackedContent> packed;
    ZqUIMgr* mgr = nullptr;

    // These names serve both as window names and as the last part of the asset address that
    // holds() builds.
    static constexpr const char* kHome = "UIFlow_Home";
    static constexpr const char* kBag = "UIFlow_Bag";

    void SetUp() override {
        resetSingletons();
        MainThread::bindCurrent();
        registerDevSceneReaders();
        namespace fs = std::filesystem;
        packed = std::make_unique<test_support::PackedContent>("ui-flow");
        const fs::path source = fs::path(ZQ_SOURCE_DIR) / "content" / "DevScenes";
        // Every regular file below the source folder is packed under its relative path, so a new
        // scene file is picked up without a change here. generic_string gives forward slashes on
        // every platform, which keeps the packed names the same everywhere.
        for (const auto& f : fs::recursive_directory_iterator(source)) {
            if (!f.is_regular_file()) continue;
            bool ok = false;
            const std::string text = readDevSceneFile(f.path(), ok);
            // A fatal failure here ends SetUp, and gtest then skips the test body but still runs
            // TearDown.
            ASSERT_TRUE(ok) << f.path();
            packed->add("DevScenes/" + fs::relative(f.path(), source).generic_string(), text);
        }
        // The pack is filled before it is started on the engine, and the scene is registered from
        // its content only after that. On failure "why" holds the reason and is printed with the
        // assertion.
        packed->startOn(engine);
        std::string why;
        ASSERT_TRUE(DevScenes::RegisterPackaged(engine, packed->content(), why)) << why;
    }
    void TearDown() override {
        // The packed content goes first, while the singletons are still there.
        packed.reset();
        resetSingletons();
    }
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) engine.step(0.1);
    }
    std::vector<std::string> open() const { return openWindows(*mgr); }
    // Gives null for a window that is not open or has no root, so callers can assert on the result
    // instead of crashing here.
    Transform* main(const std::string& window) const {
        auto r = mgr->GetUIByName(window);
        return r && r->transRoot ? r->transRoot->find("Main") : nullptr;
    }
    void click(const std::string& window, const std::string& button) { clickIn(engine, *mgr, window, button); }
    // Counts the holds on a window's template in the asset layer. The tests expect 1 while the
    // window is open and 0 once it has closed.
    static int holds(const std::string& window) {
        return AddressableAssetManager::CountOf("DevScenes/ui_flow/" + window);
    }
};

// Compares what the packaged files produce with the expected wiring, first before the start delay
// has passed and then with the home window open.
TEST_F(PackagedUIFlowTest, TheSceneIsWiredFromItsFiles) {
    ASSERT_TRUE(engine.scenes().loadScene("ui_flow"));
    engine.step(0.1);
    GameObject* uiRoot = GameObject::find("main/ui_root");
    ASSERT_NE(uiRoot, nullptr);
    // Unlike in the fixture above, the manager comes from the loaded scene. mgr stays null until a
    // test looks it up, and open() and click() need it.
    mgr = uiRoot->getComponent<ZqUIMgr>();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(ZqUIMgr::Instance(), mgr);
    EXPECT_EQ(mgr->uiCamera(), uiRoot->transform().find("ui_camera"));
    EXPECT_NE(GameObject::find("main")->getComponent<DevEventBusTicker>(), nullptr);
    ASSERT_NE(GameObject::find("main/EventSystem"), nullptr);
    EXPECT_EQ(EventSystem::current(), GameObject::find("main/EventSystem")->getComponent<EventSystem>());
    auto* start = GameObject::find("main/UIFlowStartTool")->getComponent<UIFlowStartTool>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->startUIName, kHome);
    // The bag's configuration comes from the scene's data asset; the home
    // window is left to the start tool.
    auto bag = ZqUIConfig::Instance().Find(kBag);
    ASSERT_TRUE(bag);
    EXPECT_EQ(bag->layer, 3);
    EXPECT_TRUE(bag->forbidOtherUITouch);
    EXPECT_FALSE(bag->hideOtherWhenOpen);
    // The home window has no entry in the data asset. It gets one from the start tool when it
    // opens, which is why the same lookup succeeds further down.
    EXPECT_FALSE(ZqUIConfig::Instance().Find(kHome));
    EXPECT_TRUE(open().empty());

    // One frame has already run, so this reaches 1.2 s after loading and passes the one-second
    // delay.
    run(1.1);
    ASSERT_EQ(open(), std::vector<std::string>{kHome});
    auto home = ZqUIConfig::Instance().Find(kHome);
    ASSERT_TRUE(home);
    EXPECT_EQ(home->layer, 3);
    EXPECT_TRUE(home->forbidOtherUITouch);
    EXPECT_EQ(holds(kHome), 1);
    // The open window's tool points into its own copy.
    Transform* m = main(kHome);
    ASSERT_TRUE(m);
    auto* tool = mgr->GetUIByName(kHome)->transRoot->gameObject().getComponent<UIFlowTool>();
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->ButtonClickList.size(), 3u);
    const auto& openBag = tool->ButtonClickList[0];
    // Compares addresses, not names: a reference still pointing at the template's button would
    // have the right name and fail here.
    EXPECT_EQ(openBag.button.get(), &m->find("Btn_OpenBag")->gameObject());
    EXPECT_EQ(openBag.clickType, UIFlowTool::ClickType::SwitchUI);
    EXPECT_EQ(openBag.uiName, kBag);
    EXPECT_TRUE(openBag.removeSelfUI);
    EXPECT_EQ(openBag.uiParam, Value(std::string("from home")));
    // The || tests whether either list is present at all. A list that is present but empty would
    // also fail.
    EXPECT_FALSE(openBag.showObjList || openBag.hideObjList);
    GameObject& hint = m->find("Hint")->gameObject();
    EXPECT_FALSE(hint.activeSelf());
    const auto& show = tool->ButtonClickList[1];
    EXPECT_EQ(show.clickType, UIFlowTool::ClickType::HideOrShowUINode);
    ASSERT_TRUE(show.showObjList && show.showObjList->size() == 1);
    EXPECT_EQ((*show.showObjList)[0].get(), &hint);
    EXPECT_FALSE(show.hideObjList);
    const auto& hide = tool->ButtonClickList[2];
    ASSERT_TRUE(hide.hideObjList && hide.hideObjList->size() == 1);
    EXPECT_EQ((*hide.hideObjList)[0].get(), &hint);
    EXPECT_FALSE(hide.showObjList);
    auto* button = m->find("Btn_HideHint")->gameObject().getComponent<RectTransform>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->sizeDelta(), Vector2(200, 80));
    EXPECT_EQ(button->anchoredPosition(), Vector2(0, -100));
    // Loading and wiring must stay quiet as well as correct. A reference that fails to resolve
    // with only a warning is caught here.
    EXPECT_EQ(capture.count(LogLevel::Warning) + capture.count(LogLevel::Error), 0u);
}

// Plays the whole flow, first through the listeners and then through taps on the screen, and
// follows the template holds along the way.
TEST_F(PackagedUIFlowTest, ItOpensHomeThenTheBagAndGivesTheWindowsBack) {
    ASSERT_TRUE(engine.scenes().loadScene("ui_flow"));
    // Twelve frames from loading cover the start delay, so the home window is already open at the
    // first click.
    run(1.2);
    mgr = ZqUIMgr::Instance();
    ASSERT_TRUE(mgr);
    EXPECT_EQ(open(), std::vector<std::string>{kHome});
    click(kHome, "Btn_ShowHint");
    EXPECT_TRUE(main(kHome)->find("Hint")->gameObject().activeSelf());
    click(kHome, "Btn_HideHint");
    EXPECT_FALSE(main(kHome)->find("Hint")->gameObject().activeSelf());
    click(kHome, "Btn_OpenBag");
    // The home entry has removeSelfUI set, so opening the bag also closes home and its hold drops
    // to 0.
    EXPECT_EQ(open(), std::vector<std::string>{kBag});
    EXPECT_EQ(holds(kHome), 0) << "the closed window's template goes back";
    EXPECT_EQ(holds(kBag), 1);
    click(kBag, "Btn_Home");
    EXPECT_EQ(open(), std::vector<std::string>{kHome});

    // Taps on the screen reach the buttons too: the first row opens the bag,
    // whose first row closes it.
    ASSERT_TRUE(EventSystem::current());
    // On a 1080 x 1920 screen the middle is (540, 960), so this tap lands 100 above it. The same
    // point is used twice: the step in between completes the change of windows, so the second tap
    // meets the bag's button and not home's.
    EventSystem::current()->Click({540, 1060});
    engine.step(0.1);
    EXPECT_EQ(open(), std::vector<std::string>{kBag});
    EXPECT_TRUE(capture.contains("<color=green>点击按钮：Btn_OpenBag，类型：SwitchUI</color>"));
    EventSystem::current()->Click({540, 1060});
    engine.step(0.1);
    EXPECT_TRUE(open().empty());
    EXPECT_TRUE(capture.contains("<color=green>点击按钮：Btn_Close，类型：RemoveUI</color>"));
    // Counts of holds are not negative, so a sum of 0 means that neither window's template is
    // still held.
    EXPECT_EQ(holds(kHome) + holds(kBag), 0);
}

} // namespace
} // namespace zq
