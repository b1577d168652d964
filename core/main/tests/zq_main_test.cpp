/*
 * Tests the entry component that brings the game up and then drives it. On the first engine step
 * it walks a table of named steps, which add managers to its object or set engine options, and a
 * step that returns false ends the walk. After that each frame passes through it to the event bus,
 * the server delivery and, on some frames, the expiry passes. Focus changes and its own
 * destruction are handed on as well. The tests build a small scene, step the engine with chosen
 * times and read the result from components, singletons and the log.
 */
#include "battle/systems/gs.h"
#include "chat/client/parlo_ctrl.h"
#include "core/common/singleton_registry.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/main/zq_main.h"
#include "core/tcp/zq_tcp_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "resources/prefabs/zq_prefab_mgr.h"
#include "ui/zq_ui_mgr.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/zq_fx_mgr.h"
#include "world/quality/zq_gfx_mgr.h"
#include "world/scene/zq_scene_mgr.h"
#include "world/zq_sound_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

constexpr double kFrame = 1.0 / 30;

// Singletons are reset on both sides of a test, since they outlive the engine that is built anew
// for each one. TearDown runs before the members are destroyed, so the reset still finds a living
// engine.
class ZqMainTest : public ::testing::Test {
protected:
    void SetUp() override { resetSingletons(); }
    void TearDown() override { resetSingletons(); }

    // The game scene as the app builds it; children can be left out.
    GameObject& buildMain(bool withUiRoot = true, bool withPool = true) {
        // Adding ZqMain does not start it; that happens on the next engine step, which leaves room
        // to change settings or steps first.
        GameObject& root = GameObject::create("main");
        if (withUiRoot) GameObject::create("ui_root", &root.transform());
        if (withPool) GameObject::create("pool", &root.transform());
        root.addComponent<ZqMain>();
        return root;
    }

    // Declared before the engine so that it is built first and destroyed last, and also catches
    // what the engine logs while it is set up or torn down.
    LogCapture log;
    Engine engine;
};

// Lists the type names in the order the components sit on the object, which shows the order in
// which the start added them.
std::vector<std::string> componentTypes(const GameObject& g) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < g.componentCount(); ++i) out.emplace_back(g.componentAt(i).typeName());
    return out;
}

TEST_F(ZqMainTest, StartAddsTheManagersInTheirOrder) {
    engine.scenes().createScene("main");
    GameObject& root = buildMain();
    EXPECT_EQ(engine.physics().autoSimulation, true);
    // Turned off by hand because it is on by default; otherwise the check after the start would
    // pass even if the step did nothing.
    engine.physics().autoSimulation = false;
    EXPECT_EQ(ZqUIMgr::Instance(), nullptr) << "nothing happens before the start";

    engine.step(kFrame);

    // ZqUIMgr is absent because it goes on "ui_root". The listener and the two sources after
    // ZqSoundMgr are audio components and not steps of the table.
    EXPECT_EQ(componentTypes(root),
              (std::vector<std::string>{"Transform", "ZqMain", "ZqResMgr", "ZqSequenceMgr", "ZqSoundMgr",
                                        "AudioListener", "AudioSource", "AudioSource", "ZqCacheMgr",
                                        "ZqCoroutineManager", "ZqGfxMgr", "ZqSceneMgr", "LuaManager",
                                        "ZqHttpMgr"}));
    Transform* uiRoot = root.transform().find("ui_root");
    ASSERT_NE(uiRoot, nullptr);
    ASSERT_NE(ZqUIMgr::Instance(), nullptr);
    EXPECT_EQ(&ZqUIMgr::Instance()->gameObject(), &uiRoot->gameObject());
    EXPECT_EQ(ZqUIMgr::Instance()->transUIRoot(), uiRoot);
    EXPECT_EQ(ZqGfxMgr::Instance(), root.getComponent<ZqGfxMgr>())
        << "the entry component stores the instance";
    EXPECT_EQ(ZqSoundMgr::Instance(), root.getComponent<ZqSoundMgr>());

    EXPECT_TRUE(engine.physics().autoSimulation);
    EXPECT_FALSE(engine.input().multiTouchEnabled);
    EXPECT_EQ(engine.screen().sleepTimeout, ScreenSettings::NeverSleep);
    // The object was created in the scene "main", so the other name shows that the start moved it
    // to where scene changes leave it alone.
    ASSERT_NE(root.scene(), nullptr);
    EXPECT_EQ(root.scene()->name(), "DontDestroyOnLoad");

    Transform* pool = root.transform().find("pool");
    ASSERT_NE(pool, nullptr);
    std::vector<std::string> poolRoots;
    for (std::size_t i = 0; i < pool->childCount(); ++i)
        poolRoots.push_back(pool->getChild(i).gameObject().name());
    EXPECT_EQ(poolRoots, (std::vector<std::string>{"Fx", "Sound", "Character", "ItemSlot", "UI", "Prefab"}));
    // Only some pool roots are switched off: whatever is parked under the character root is
    // inactive in the hierarchy, while the effect root stays active.
    EXPECT_FALSE(ZqPoolMgr::Instance().transPoolCharacter->gameObject().activeSelf());
    EXPECT_TRUE(ZqPoolMgr::Instance().transPoolFx->gameObject().activeSelf());

    // No content here: the loader asked for every table, found none and says so once.
    EXPECT_TRUE(log.contains("ZqCfgMgr: no Config/ folder with tables"));
    EXPECT_FALSE(log.contains("ZqCfgMgr: table \"Config/Hero.bin\" skipped"));
    ASSERT_NE(GS::Update(), nullptr);
    ASSERT_NE(GS::LateUpdate(), nullptr);
    ASSERT_NE(GS::FixedUpdate(), nullptr);
    EXPECT_EQ(GS::Update()->mode(), UpdateSystem::Mode::Update);
    EXPECT_EQ(GS::LateUpdate()->mode(), UpdateSystem::Mode::LateUpdate);
    EXPECT_EQ(GS::FixedUpdate()->mode(), UpdateSystem::Mode::FixedUpdate);
}

// The names are the handles that replaceStep and addStepAfter look up, and the order decides what
// a later step can rely on. Renaming or moving a step therefore affects clients that adapt the
// table.
TEST_F(ZqMainTest, TheStartOrderIsATableOfNamedSteps) {
    std::vector<std::string> names;
    for (const ZqMainStep& step : ZqMain::DefaultSteps()) names.push_back(step.name);
    EXPECT_EQ(names, (std::vector<std::string>{"physics",
                                               "multiTouch",
                                               "orientation",
                                               "screenSleep",
                                               "dontDestroyOnLoad",
                                               "ZqResMgr",
                                               "ZqSequenceMgr",
                                               "ZqUIMgr",
                                               "ZqSoundMgr",
                                               "ZqCacheMgr",
                                               "ZqCoroutineManager",
                                               "ZqGfxMgr",
                                               "ZqEventMgr",
                                               "ZqPoolMgr",
                                               "ZqFxMgr",
                                               "ZqSceneMgr",
                                               "ZqActorMgr",
                                               "ZqTcpMgr",
                                               "ZqPrefabMgr",
                                               "ZqCfgMgr",
                                               "LuaManager",
                                               "ZqHttpMgr",
                                               "GS"}));
}

TEST_F(ZqMainTest, AnotherClientRunsTheSameTableWithItsOwnReplacements) {
    engine.scenes().createScene("main");
    GameObject& root = GameObject::create("main");
    GameObject::create("ui_root", &root.transform());
    GameObject::create("pool", &root.transform());
    ZqMain& entry = root.addComponent<ZqMain>();
    std::vector<std::string> ran;
    // Makes a step that records its name and whether it was given the entry component on "main".
    // The name and the result are copied into the returned lambda because they go out of scope
    // with this call; only the record is shared by reference.
    auto note = [&](std::string name, bool goOn) {
        return [&ran, name, goOn](ZqMain& m) {
            ran.push_back(name + (m.gameObject().name() == "main" ? "@main" : "@?"));
            return goOn;
        };
    };
    EXPECT_TRUE(entry.replaceStep("LuaManager", note("own host", true)));
    EXPECT_TRUE(entry.replaceStep("ZqCfgMgr", note("own config", true)));
    // The emptied step keeps its place in the table and is skipped when the start runs, so the
    // positions of later steps do not shift.
    EXPECT_TRUE(entry.replaceStep("ZqSequenceMgr", nullptr)) << "an empty step is left out";
    // Returning false here ends the walk one step before "GS", the last entry.
    EXPECT_TRUE(entry.replaceStep("ZqHttpMgr", note("stop", false)));
    EXPECT_FALSE(entry.replaceStep("NoSuchStep", note("never", true)));
    ASSERT_EQ(entry.steps().size(), ZqMain::DefaultSteps().size()) << "replacing keeps every place";
    // Counted from zero, LuaManager is the 21st of 23 steps. The insertion after ZqCfgMgr, which
    // is at 19, takes index 20 and pushes it to 21.
    EXPECT_EQ(entry.steps()[20].name, "LuaManager");
    EXPECT_TRUE(entry.addStepAfter("ZqCfgMgr", {"own tables", note("own tables", true)}));
    EXPECT_FALSE(entry.addStepAfter("ZqCfgMgr", {"own tables", note("twice", true)})) << "one step a name";
    EXPECT_FALSE(entry.addStepAfter("NoSuchStep", {"orphan", note("never", true)}));
    ASSERT_EQ(entry.steps().size(), ZqMain::DefaultSteps().size() + 1);
    EXPECT_EQ(entry.steps()[20].name, "own tables") << "right after the step it names";

    engine.step(kFrame);

    EXPECT_EQ(ran, (std::vector<std::string>{"own config@main", "own tables@main", "own host@main", "stop@main"}))
        << "the replacements run in their places, on the entry component";
    // ZqSequenceMgr, LuaManager and ZqHttpMgr are missing, because their steps were emptied or
    // replaced by ones that add no component.
    EXPECT_EQ(componentTypes(root),
              (std::vector<std::string>{"Transform", "ZqMain", "ZqResMgr", "ZqSoundMgr", "AudioListener",
                                        "AudioSource", "AudioSource", "ZqCacheMgr", "ZqCoroutineManager",
                                        "ZqGfxMgr", "ZqSceneMgr"}))
        << "the steps not replaced ran as in the client";
    EXPECT_EQ(GS::Update(), nullptr) << "a step that gives false ends the start";
}

// The walk ends at the ZqUIMgr step, so only the two managers before it are on the object, and no
// later step adds an error of its own.
TEST_F(ZqMainTest, MissingUiRootStopsTheStartWithOneErrorLine) {
    engine.scenes().createScene("main");
    GameObject& root = buildMain(/*withUiRoot=*/false);
    engine.step(kFrame);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "ZqMain: the child \"ui_root\" is missing under \"main\"; the start stops here"});
    EXPECT_EQ(componentTypes(root),
              (std::vector<std::string>{"Transform", "ZqMain", "ZqResMgr", "ZqSequenceMgr"}));
    engine.step(kFrame); // the loop goes on without managers
}

// Unlike a missing "ui_root", a missing "pool" does not end the start; the pool roots are created
// without a parent.
TEST_F(ZqMainTest, MissingPoolLeavesThePoolRootsAtTheTopLevel) {
    engine.scenes().createScene("main");
    buildMain(true, /*withPool=*/false);
    engine.step(kFrame);
    auto& pools = ZqPoolMgr::Instance();
    ASSERT_TRUE(pools.transPoolPrefab);
    EXPECT_EQ(pools.transPoolPrefab->parent(), nullptr);
    EXPECT_EQ(pools.transPoolFx->parent(), nullptr);
}

TEST_F(ZqMainTest, EachFrameRunsTheBusThenTheServerDeliveryThenEveryFifthFrameTheExpiry) {
    engine.scenes().createScene("main");
    buildMain();
    engine.step(kFrame); // start, then the first update

    std::vector<std::string> order;
    // Serves as a probe for the bus: with a delay of 0 and a count of -1 it fires again on each
    // later frame.
    ZqEventMgr::Instance().SendTimerHandlerEvent(ZqEventType::CORE_CONNECTION_STATUS,
                                                 EventNoneHandler::from([&] { order.push_back("bus"); }),
                                                 0.0f, -1);
    ZqTcpMgr::Instance().RegisterLuaMsgRouting(
        ZqTcpMgr::MsgHandler::from([&](const std::string& text) { order.push_back("tcp:" + text); }));
    // Queued before the frame is stepped, so both entries come from the same frame and their order
    // shows that the bus runs ahead of the delivery.
    ZqTcpMgr::Instance().enqueueReceived(std::string("{\"cmd\":\"a\"}"));

    engine.step(kFrame); // frame 2
    EXPECT_EQ(order, (std::vector<std::string>{"bus", "tcp:{\"cmd\":\"a\"}"}));

    struct Case {
        int frame;
        std::int64_t passes;
    };
    // Frame 1 already ran; the pass comes on frames 5, 10, ...
    for (Case c : {Case{3, 0}, Case{4, 0}, Case{5, 1}, Case{6, 1}, Case{9, 1}, Case{10, 2}, Case{15, 3}}) {
        while (engine.time().frameCount() < c.frame) engine.step(kFrame);
        // The expected count is the frame number divided by five, rounded down: 4 gives 0, 5 and 9
        // give 1, and 15 gives 3. The three managers must stay in step.
        EXPECT_EQ(ZqFxMgr::Instance().expiryPasses(), c.passes) << "frame " << c.frame;
        EXPECT_EQ(ZqActorMgr::Instance().expiryPasses(), c.passes) << "frame " << c.frame;
        EXPECT_EQ(ZqPrefabMgr::Instance().expiryPasses(), c.passes) << "frame " << c.frame;
    }
    // The probe was registered after frame 1 and the loop ends on frame 15, so it ran on frames 2
    // to 15, which makes 14 calls.
    EXPECT_EQ(std::count(order.begin(), order.end(), "bus"), 14) << "the bus runs on every frame";
}

TEST_F(ZqMainTest, FocusIsSentAsEvent4701WithTheBoxedFlag) {
    engine.scenes().createScene("main");
    buildMain();
    engine.step(kFrame);
    engine.sendApplicationFocus(false); // no handler: nothing happens

    std::vector<Value> objects, lua;
    // Three kinds of handler are registered under the same event id. The flag travels as a boxed
    // Value, so the object and Lua handlers receive it and the int handler stays silent.
    ZqEventMgr::Instance().Register(ZqEventType::APPLICATION_FOCUS,
                                    EventObjectHandler::from([&](const Value& v) { objects.push_back(v); }));
    ZqEventMgr::Instance().Register(ZqEventType::APPLICATION_FOCUS,
                                    EventLuaHandler::from([&](const Value& v) { lua.push_back(v); }));
    int intCalls = 0;
    ZqEventMgr::Instance().Register(ZqEventType::APPLICATION_FOCUS,
                                    EventIntHandler::from([&](std::int32_t) { ++intCalls; }));
    engine.sendApplicationFocus(false);
    engine.sendApplicationFocus(true);
    EXPECT_EQ(objects, (std::vector<Value>{Value(false), Value(true)}));
    EXPECT_EQ(lua, objects);
    EXPECT_EQ(intCalls, 0);
}

TEST_F(ZqMainTest, DestroyClosesTheServerConnectionThenTheChat) {
    engine.scenes().createScene("main");
    GameObject& root = buildMain();
    engine.step(kFrame);
    bool tcpClosedFirst = false;
    int exits = 0;
    ParloCtrl::SetFacadeExit(ParloCtrl::ExitHook::from([&] {
        ++exits;
        // Read inside the hook, because after the destruction both parts are closed and the order
        // could no longer be told.
        tcpClosedFirst = ZqTcpMgr::Instance().isSendRevClosing();
    }));
    // Only the component is destroyed, at once and without another frame, so the hook has run by
    // the time this returns.
    destroyImmediate(*root.getComponent<ZqMain>());
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(tcpClosedFirst);
}

TEST_F(ZqMainTest, OrientationTurnsAutomaticAfterATenthOfASecondOfGameTime) {
    engine.scenes().createScene("main");
    // Set to a fixed value first, so that the later change can only come from the routine.
    engine.screen().orientation = ScreenOrientation::Portrait;
    buildMain();
    engine.step(0.05); // start: the routine waits
    EXPECT_EQ(engine.screen().orientation, ScreenOrientation::Portrait);
    engine.time().setTimeScale(0);
    // Ten steps make half a second of real time but no game time, so a wait measured in real time
    // would end here and fail the next check.
    for (int i = 0; i < 10; ++i) engine.step(0.05);
    EXPECT_EQ(engine.screen().orientation, ScreenOrientation::Portrait) << "game time stands still";
    engine.time().setTimeScale(1);
    engine.step(0.06); // 0.06 s of game time since the wait began
    EXPECT_EQ(engine.screen().orientation, ScreenOrientation::Portrait);
    // Brings the game time since the wait began to 0.11 s, past the tenth of a second.
    engine.step(0.05);
    EXPECT_EQ(engine.screen().orientation, ScreenOrientation::AutoRotation);
}

} // namespace
} // namespace zq
