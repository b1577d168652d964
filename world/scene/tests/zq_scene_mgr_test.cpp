/*
 * Drives the scene manager over packed content: scenes written as JSON are loaded, activated and
 * unloaded, and the tests read the callbacks, events, log lines and the engine's list of scenes.
 * Loads and unloads finish in later frames, so the tests step the engine before they look.
 * Callbacks and events go into one list of strings, which makes their order checkable. The last
 * tests follow a scene's cameras and lightmaps into the state shared with the rest of the program.
 */
#include "core/behavior/zq_lua_behavior.h"
#include "core/behavior/zq_lua_behavior_reader.h"
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/content/resources.h"
#include "platform/content/scene_load_handle.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/lightmap_settings.h"
#include "platform/render/texture_2d.h"
#include "platform/render/templates/render_component_readers.h"
#include "platform/render/universal_additional_camera_data.h"
#include "tools/contentpack/testing/packed_content.h"
#include "ui/zq_ui_mgr.h"
#include "world/camera/camera_stack_controller.h"
#include "world/scene/scene_component_readers.h"
#include "world/scene/zq_scene_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq {
namespace {

// A stage scene: "Root" with a script behaviour that waits to be run, its
// cameras (one a shadow projector), and a second root beside it.
const char* kStage = R"({"name": "demo_stage", "children": [
  {"name": "Root", "components": [{"type": "ZqLuaBehavior", "luaFile": "game/stage", "autoRun": false}],
   "children": [
     {"name": "StageCamera", "components": [{"type": "Camera"}, {"type": "UniversalAdditionalCameraData"}]},
     {"name": "ProjectorShadow", "components": [{"type": "Camera"}]},
     {"name": "Scene"}]},
  {"name": "Lights"}]})";

// A scene that brings two baked lightmaps (pictures of its own bundle).
const char* kLit = R"({"name": "lit", "children": [
  {"name": "Root", "components": [{"type": "ZqSceneLightmapCtrl", "lightmapCount": 2, "lightmaps": [
     {"color": "Scene/lit_0", "dir": "Scene/lit_0_dir"}, {"color": "Scene/lit_1"}]}]}]})";

// A 1 × 1 PNG written by python3's zlib, so the decoder reads what another tool made.
std::string pythonPng() {
    // A missing python3 shows up as empty output, since the shell that popen starts still opens
    // the pipe. The lightmap test checks the size for this reason.
    FILE* p = popen("python3 -c \"import sys,zlib,struct\n"
                    "def c(t,d): return struct.pack('>I',len(d))+t+d+struct.pack('>I',zlib.crc32(t+d))\n"
                    "sys.stdout.buffer.write(b'\\x89PNG\\r\\n\\x1a\\n'+c(b'IHDR',struct.pack('>IIBBBBB',1,1,8,2,0,0,0))"
                    "+c(b'IDAT',zlib.compress(b'\\x00\\xff\\x80\\x00'))+c(b'IEND',b''))\"",
                    "r");
    std::string out;
    if (!p) return out;
    char buf[512];
    // Appended by the count that was read, because a PNG contains zero bytes and cannot be handled
    // as a C string. Zero from fread ends the loop at the end of the data and on an error alike.
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
    return out;
}

struct SceneMgrTest : ::testing::Test {
    LogCapture log;
    test_support::PackedContent content{"scene_mgr"};
    // Both pointers are set in the constructor's body, as the engine starts only after the content
    // has been added.
    Engine* engine = nullptr;
    ZqSceneMgr* mgr = nullptr;
    std::vector<std::string> calls;
    // The handlers write into the list above, so they are declared after it and destroyed before
    // it. "1085" marks a finished unload and "1018" a finished UI effect.
    EventNoneHandler unloaded = EventNoneHandler::from([this] { calls.push_back("1085"); });
    EventObjectHandler uiDone = EventObjectHandler::from([this](const Value&) { calls.push_back("1018"); });

    // The order matters: reset first, then the readers, so that the scenes' components can be
    // decoded, then the content, and only then the start. The manager and the event handlers need
    // the running state and come last.
    SceneMgrTest() {
        resetSingletons();
        auto& readers = content::TemplateComponentReaders::Instance();
        registerRenderContent(readers);
        registerSceneContent(readers);
        registerBehaviorContent(readers);
        content.add("Scene/demo_stage.scene.json", kStage);
        content.add("Scene/broken.scene.json", R"({"name": "broken", "children": [{"name": "NotRoot"}]})");
        content.add("Scene/lit.scene.json", kLit);
        content.add("MiniGame/Play.scene.json", R"({"name": "Play", "children": [{"name": "Root"}]})");
        // One picture serves under three names, because the tests tell the textures apart by name
        // and not by pixels.
        for (const char* picture : {"Scene/lit_0.png", "Scene/lit_0_dir.png", "Scene/lit_1.png"})
            content.add(picture, pythonPng());
        engine = &content.start();
        GameObject& main = GameObject::create("main");
        mgr = &main.addComponent<ZqSceneMgr>();
        ZqEventMgr::Instance().Register(ZqEventType::CORE_UNLOAD_SCENE_SUCCESS, unloaded);
        ZqEventMgr::Instance().Register(ZqEventType::CORE_CREATE_UI_EFFECT_FINISHED, uiDone);
    }
    ~SceneMgrTest() override { resetSingletons(); }

    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) engine->step(1.0 / 60);
    }
    // Loads a scene and waits for it. The callback writes to a local variable, so it has to come
    // within the three frames stepped here. Null means that no callback came or that it brought no
    // root; the entry in the list of calls tells the two apart.
    GameObject* loaded(const std::string& name) {
        GameObject* root = nullptr;
        mgr->LoadScene(name, ZqSceneMgr::SceneLoadDoneDelegate::from([this, &root](GameObject* r, const Value& p) {
                           root = r;
                           // The active flag is noted inside the callback, so it shows the root as
                           // it was handed over.
                           calls.push_back("loaded " + p.toString() + (r && !r->activeSelf() ? " inactive" : ""));
                       }),
                       Value("p"));
        frames(3);
        return root;
    }
    std::string dump() const {
        std::string out;
        for (const auto& e : log.entries()) out += e.text + "\n";
        return out;
    }
    // Counts log entries, not occurrences: an entry that has the text twice counts once.
    std::size_t lines(const std::string& text) const {
        std::size_t n = 0;
        for (const auto& e : log.entries())
            if (e.text.find(text) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(SceneMgrTest, ALoadedSceneHandsOverItsInactiveRootAndASecondLoadOnlyLogs) {
    GameObject* root = loaded("demo_stage");
    ASSERT_NE(root, nullptr) << dump();
    EXPECT_EQ(calls, (std::vector<std::string>{"loaded p inactive"}));
    // The flag in this line tells whether the scene was there before the call, so a first load
    // logs False and a repeated one True.
    EXPECT_EQ(lines("LoadScene demo_stage isValid:False"), 1u);
    EXPECT_EQ(ZqSceneMgr::_loadSceneHandlerDic().count("demo_stage"), 1u);
    EXPECT_EQ(ZqSceneMgr::GetRootGo(*engine->scenes().getSceneByName("demo_stage")), root);

    auto before = log.entries().size();
    calls.clear();
    loaded("demo_stage");
    ASSERT_EQ(log.entries().size(), before + 1) << "the line and nothing else";
    EXPECT_EQ(log.entries().back().text, "LoadScene demo_stage isValid:True");
    // A caller that asks for a scene already loaded gets no callback, so it must not wait for one.
    EXPECT_TRUE(calls.empty());
}

// A scene outside "Scene/" is named by its content address; the loaded
// scene bears the address's last part, and the address finds it again to
// load, activate and unload.
TEST_F(SceneMgrTest, ASceneByItsAddressIsFoundAgainByThatAddress) {
    GameObject* root = loaded("MiniGame/Play");
    ASSERT_NE(root, nullptr) << dump();
    ASSERT_NE(engine->scenes().getSceneByName("Play"), nullptr);
    calls.clear();
    loaded("MiniGame/Play");
    EXPECT_TRUE(calls.empty()) << "loaded once";
    EXPECT_EQ(lines("LoadScene MiniGame/Play isValid:True"), 1u);
    mgr->SetActiveScene("MiniGame/Play", &root->transform());
    EXPECT_TRUE(root->activeSelf());
    // The address goes in, but the loaded scene's own name comes out: "MiniGame/Play" is activated
    // and "Play" is reported.
    EXPECT_EQ(mgr->GetActiveScene(), "Play");
    mgr->UnloadScene("MiniGame/Play", nullptr, Value(), false);
    frames(3);
    EXPECT_EQ(engine->scenes().getSceneByName("Play"), nullptr);
}

TEST_F(SceneMgrTest, ALoadWhileTheSceneLoadsIsSkippedWithAWarning) {
    int done = 0;
    auto count = ZqSceneMgr::SceneLoadDoneDelegate::from([&done](GameObject*, const Value&) { ++done; });
    mgr->LoadScene("demo_stage", count, Value());
    // No frame has run since the first call, so that load is still under way. The second request
    // is dropped together with its callback, not queued, which is why the count ends at 1.
    mgr->LoadScene("demo_stage", count, Value());
    frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(lines("it is loading already"), 1u);
    EXPECT_EQ(engine->scenes().loadedScenes().size(), 2u) << "the engine's first scene and the stage, once";
}

TEST_F(SceneMgrTest, AFailedLoadAndASceneWithoutRootAreReported) {
    int done = 0;
    // Starts as a non-null marker that is never dereferenced, so that null at the end proves the
    // callback stored it.
    GameObject* got = reinterpret_cast<GameObject*>(1);
    mgr->LoadScene("missing", ZqSceneMgr::SceneLoadDoneDelegate::from([&](GameObject*, const Value&) { ++done; }),
                   Value());
    frames(3);
    EXPECT_EQ(done, 0) << "a failed load calls nothing";
    EXPECT_EQ(ZqSceneMgr::_loadSceneHandlerDic().count("missing"), 0u);
    EXPECT_EQ(lines("LoadScene missing failed"), 1u);
    // Unlike a failed load, a scene that loads without a "Root" does call back, with null.
    // Callbacks therefore have to check the object they get.
    mgr->LoadScene("broken", ZqSceneMgr::SceneLoadDoneDelegate::from([&](GameObject* r, const Value&) {
                       ++done;
                       got = r;
                   }),
                   Value());
    frames(3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(got, nullptr) << "no Root: the callback gets none";
    EXPECT_EQ(lines("the scene has no Root"), 1u);
}

TEST_F(SceneMgrTest, ActivatingWithARootRunsNoScriptAndWithoutOneRunsTheRootsOnce) {
    GameObject* root = loaded("demo_stage");
    ASSERT_NE(root, nullptr) << dump();
    auto* behaviour = root->getComponent<ZqLuaBehavior>();
    ASSERT_NE(behaviour, nullptr);
    Transform* scene = root->transform().find("Scene");
    // With an object given, that object alone is switched on. Its parent stays inactive, so only
    // its own flag can be checked here, not its visibility in the tree.
    mgr->SetActiveScene("demo_stage", scene);
    EXPECT_TRUE(scene->gameObject().activeSelf());
    EXPECT_FALSE(root->activeSelf()) << "only the given object";
    // The behaviour gets its scene name when it is run for the scene, so an empty name shows that
    // it was not run.
    EXPECT_TRUE(behaviour->sceneName.empty()) << "no script runs";
    EXPECT_EQ(mgr->GetActiveScene(), "demo_stage");

    // Without an object the manager takes the scene's own "Root", switches it on and runs its
    // script with the scene's name.
    mgr->SetActiveScene("demo_stage", nullptr);
    frames(2);
    EXPECT_TRUE(root->activeSelf());
    EXPECT_EQ(behaviour->sceneName, "demo_stage");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "1018"), 0) << "a scene's Root is no window";
    // An unknown name must leave the active scene as it was.
    mgr->SetActiveScene("nowhere", nullptr);
    EXPECT_EQ(mgr->GetActiveScene(), "demo_stage");
}

TEST_F(SceneMgrTest, UnloadCallsBackThenSendsItsEventAndAnUnknownNameDoesNothing) {
    loaded("demo_stage");
    calls.clear();
    mgr->UnloadScene("demo_stage", ZqSceneMgr::UnloadDoneDelegate::from([this](const Value& p) {
                         calls.push_back("unloaded " + p.toString());
                     }),
                     Value(7), false);
    frames(3);
    // The caller's own callback comes before the event, so listeners to the event find its work
    // done.
    EXPECT_EQ(calls, (std::vector<std::string>{"unloaded 7", "1085"}));
    EXPECT_EQ(engine->scenes().getSceneByName("demo_stage"), nullptr);
    EXPECT_EQ(ZqSceneMgr::_loadSceneHandlerDic().count("demo_stage"), 0u);
    EXPECT_EQ(content::Resources::unloadUnusedAssetsCount(), 0);

    calls.clear();
    // The scene is gone by now, so this call finds nothing to do. Its true flag must not count
    // either: the total checked further down is 1, from the last unload alone.
    mgr->UnloadScene("demo_stage", nullptr, Value(), true);
    frames(2);
    EXPECT_TRUE(calls.empty());

    loaded("demo_stage");
    mgr->UnloadScene("demo_stage", nullptr, Value(), true);
    frames(3);
    EXPECT_EQ(content::Resources::unloadUnusedAssetsCount(), 1);
    EXPECT_EQ(content.content().loadedBundleCount(), 0u) << "the scene's bundle went with it";
}

TEST_F(SceneMgrTest, TheScenesCamerasGoUnderTheUICameraButTheShadowProjector) {
    GameObject& uiRoot = GameObject::create("ui_root");
    // Inactive until the camera is in place, so that the UI manager becomes active with its child
    // already there.
    uiRoot.setActive(false);
    GameObject& uiCam = GameObject::create("ui_camera");
    uiCam.transform().setParent(&uiRoot.transform());
    uiCam.addComponent<Camera>();
    uiCam.addComponent<UniversalAdditionalCameraData>();
    uiRoot.addComponent<ZqUIMgr>();
    uiRoot.setActive(true);
    GameObject* root = loaded("demo_stage");
    ASSERT_NE(root, nullptr) << dump();
    // No camera here was given a controller, so the ones found were added while the scene was
    // loaded or the UI set up. The depths put the stage at 0 and the UI camera over it at 1.
    auto* stageCam = root->transform().find("StageCamera")->gameObject().getComponent<CameraStackController>();
    ASSERT_NE(stageCam, nullptr);
    EXPECT_EQ(stageCam->depth, 0);
    EXPECT_EQ(root->transform().find("ProjectorShadow")->gameObject().getComponent<CameraStackController>(),
              nullptr);
    ASSERT_NE(uiCam.getComponent<CameraStackController>(), nullptr);
    EXPECT_EQ(uiCam.getComponent<CameraStackController>()->depth, 1);
}

TEST_F(SceneMgrTest, ReturnToLoadingLeavesOnlyTheLoadingSceneAndTheKeptObjects) {
    engine->scenes().registerScene("loading", [](Scene&) { GameObject::create("LoadingView"); });
    GameObject& main = mgr->gameObject();
    // The manager lives on this object. It has to be kept across the change of scene, or it would
    // go away with the scene it was created in.
    engine->scenes().dontDestroyOnLoad(main);
    loaded("demo_stage");
    mgr->SetActiveScene("demo_stage", nullptr);
    mgr->Return2Loading();
    frames(1);
    auto scenes = engine->scenes().loadedScenes();
    // Both the stage and the engine's first scene must be gone, not just the active one.
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]->name(), "loading");
    EXPECT_NE(GameObject::find("main"), nullptr);
}

TEST_F(SceneMgrTest, AScenesLightmapsJoinTheEnginesListBeforeTheCallbackAndLeaveWithIt) {
    // Fails early with a clear reason, since without real pictures the checks of the textures
    // below would fail with a puzzling one.
    ASSERT_GT(pythonPng().size(), 8u) << "python3 made no PNG";
    // The reference is held through the whole test, so it follows each change that the manager
    // makes to the shared list.
    auto& list = LightmapSettings::current().lightmaps;
    auto own = std::make_shared<Texture2D>();
    list.push_back({own, nullptr});
    std::vector<std::string> seen;
    mgr->LoadScene("lit", ZqSceneMgr::SceneLoadDoneDelegate::from([&](GameObject*, const Value&) {
                       // Read inside the callback, to show that the lightmaps are in place by
                       // then. The texture added by hand has no name and gives an empty string,
                       // while "-" would mark an entry without a colour texture.
                       for (auto& d : list) seen.push_back(d.lightmapColor ? d.lightmapColor->name : "-");
                   }),
                   Value());
    frames(3);
    EXPECT_EQ(seen, (std::vector<std::string>{"", "lit_0", "lit_1"})) << dump();
    ASSERT_EQ(list.size(), 3u);
    ASSERT_TRUE(list[1].lightmapDir);
    EXPECT_EQ(list[1].lightmapDir->name, "lit_0_dir");
    EXPECT_EQ(list[2].lightmapDir, nullptr);
    loaded("demo_stage");
    EXPECT_EQ(list.size(), 3u) << "a scene without lightmaps brings none";
    mgr->SetActiveScene("lit", nullptr);
    frames(1);
    EXPECT_EQ(list.size(), 3u) << "activating adds nothing twice";

    mgr->UnloadScene("lit", nullptr, Value(), false);
    frames(3);
    // The scene's entries stood at places 1 and 2 behind the one added by hand. Comparing the
    // pointer shows that just these two left and that the remaining entry is the same texture, not
    // a copy.
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].lightmapColor, own) << "the others stay";
}

} // namespace
} // namespace zq
