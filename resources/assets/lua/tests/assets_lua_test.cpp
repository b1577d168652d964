/*
 * Drives the asset bindings from real Lua scripts against packed content and checks both what the
 * scripts see and the holder counts left behind in C++. LuaWorld packs the fixture, opens it and
 * registers the bindings; most tests build one, run a chunk that gathers its results in a Lua
 * table, and compare the joined text. The older bundle path packs its own content instead. The
 * asset manager and the unit pool are static, so the tests that use them clear them to keep runs
 * apart.
 */
#include "resources/assets/lua/assets_lua.h"

#include "core/events/lua/events_lua.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/render/lua/render_lua.h"
#include "platform/render/sprite_renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/scene.h"
#include "platform/lua/lua_state.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/ui/image.h"
#include "platform/ui/lua/uikit_lua.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sliced_filled_image.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/resource_unit.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/pools/zq_object_pool.h"
#include "tools/contentpack/content_packer.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdlib>
#include <filesystem>

namespace zq {
namespace {

namespace fs = std::filesystem;
using AAM = AddressableAssetManager;

// The fixture's content with a cube map (six 4 x 4 faces, drawn by python3)
// and a built-in video, packed and opened; the facade on "main" and a
// window "win" under the UI root.
struct LuaWorld {
    // Members are destroyed in reverse order: the Lua state goes first, then the content system
    // and the engine, and the folder with their files last.
    test_support::TempDir dir{"assets_lua"};
    Engine engine;
    std::unique_ptr<content::ContentSystem> cs;
    lua::LuaState lua;
    ZqResMgr* mgr = nullptr;
    Transform* uiRoot = nullptr;

    LuaWorld() {
        fs::copy(std::string(ZQ_CONTENT_FIXTURE) + "/v1", dir / "src", fs::copy_options::recursive);
        fs::create_directories(dir / "src" / "Cubemap");
        // The picture is 24 by 4, six faces of 4 by 4 side by side. It has to exist before the
        // packer runs, and python3 must be on the path.
        const std::string cmd = "python3 -c \"import sys; sys.path.insert(0, sys.argv[1]); import make_fixture; "
                                "make_fixture.png(sys.argv[2], 24, 4, 7)\" '" +
                                std::string(ZQ_FIXTURE_SCRIPTS) + "' '" +
                                (dir / "src" / "Cubemap" / "sky.cubemap.png").string() + "'";
        // An EXPECT, because the ASSERT macros return from the function and cannot be used in a
        // constructor.
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        tools::ContentPacker::pack((dir / "src").string(), (dir / "pkg").string(), {});
        // Written straight into the finished package, so it does not pass through the packer. Its
        // length of 9.5 tells it apart from the addressable intro video, which reports 3.5.
        test_support::writeText(dir / "pkg" / "Resources" / "Video" / "intro.video.json",
                                R"({"length": 9.5, "width": 320, "height": 180, "frameRate": 25})");
        engine.application().streamingAssetsPath = (dir / "pkg").string();
        engine.application().persistentDataPath = (dir / "persistent").string();
        engine.application().dataPath = (dir / "app").string();
        engine.application().temporaryCachePath = (dir / "tmp").string();
        cs = std::make_unique<content::ContentSystem>(
            content::ContentSettings{(dir / "pkg").string(), (dir / "persistent").string(), {}});
        // The manager's tables are static and may still hold entries from an earlier test, so they
        // are cleared before this content system is used.
        AAM::Reset();
        cs->initialize();
        // One step after initialize, before anything is loaded: LoadAsync throws when its size
        // query does not answer at once.
        frame();
        auto& main = GameObject::create("main");
        mgr = &main.addComponent<ZqResMgr>();
        uiRoot = &GameObject::create("ui_root", &main.transform()).transform();
        ZqResMgr::SetUIRoot(uiRoot);
        // The asset bindings come last because they build on the engine, UI and event classes
        // registered above them.
        registerEngineLua(lua);
        registerRenderLua(lua);
        registerUikitLua(lua);
        registerEventsLua(lua);
        registerAssetsLua(lua);
    }
    ~LuaWorld() {
        // The root is a static pointer to an object of this engine and must not outlive it. This
        // body runs before the members are destroyed, so the engine is still there.
        ZqResMgr::SetUIRoot(nullptr);
        AAM::Reset();
    }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) engine.step(1.0 / 60);
    }
    // An empty window name puts the control at the top of the scene, outside any window. Otherwise
    // the window is looked up under the UI root and made on first use, so several controls can
    // share it.
    template <class C>
    C& control(const std::string& window, const std::string& name) {
        Transform* win = window.empty() ? nullptr : uiRoot->find(window);
        if (!window.empty() && !win) win = &GameObject::create(window, uiRoot).transform();
        auto& go = GameObject::create(name, win);
        go.addComponent<RectTransform>();
        return go.addComponent<C>();
    }
    // A chunk that returns nothing, or something that is not text, gives a marker string, so the
    // comparison fails with a readable message instead of reading an empty result.
    std::string text(const std::string& chunk) {
        auto r = lua.doString(chunk);
        return r.empty() || !r[0].asText() ? std::string("<not text>") : *r[0].asText();
    }
};

// The callback's two entries come before "count 1", which shows that the load finished inside the
// call. Unload takes the count from 1 to 0, so the later Release finds no entry and its error
// reaches pcall as false.
TEST(AssetsLua, AScriptLoadsATemplateByAddressAndReleasesIt) {
    LuaWorld w;
    w.lua.doString(R"(
        got = {}
        local res = ZqResMgr.Instance
        got[#got + 1] = ZqResMgr.GetResPathByTypeAndName(1, "login")
        res:LoadPrefabAsync(1, "login", nil, function(go)
            got[#got + 1] = "loaded " .. go.name
            local copy = GameObject.Instantiate(go)
            got[#got + 1] = "copy " .. copy.name
            GameObject.Destroy(copy)
        end, nil)
        got[#got + 1] = tostring(pcall(GameObject.Instantiate, nil))
        got[#got + 1] = "count " .. AddressableAssetManager.CountOf("UI/login")
        res:Unload(1, "login")
        got[#got + 1] = "count " .. AddressableAssetManager.CountOf("UI/login")
        res:LoadAsset(1, "none", nil, nil, function(a) got[#got + 1] = "failed " .. a end)
        ok, err = pcall(AddressableAssetManager.Release, "UI/login")
        got[#got + 1] = tostring(ok)
    )");
    // A frame is stepped before the lookup, so that a destruction put off until then has happened
    // too.
    w.frame();
    EXPECT_EQ(GameObject::find("login(Clone)"), nullptr) << "the script's copy went with its Destroy";
    EXPECT_EQ(w.text("return table.concat(got, '|')"),
              "UI/login|loaded login|copy login(Clone)|false|count 1|count 0|failed UI/none|false");
}

// Reads the paths once from the main chunk and once inside a coroutine, since the static fields
// must give the same values on either Lua thread.
TEST(AssetsLua, TheFoldersAndTheWaitingWindowComeFromZqUtil) {
    LuaWorld w;
    const std::string chunk = R"(
        return table.concat({ZqResMgr.streamingAssetsPath, ZqResMgr.persistentPath, ZqResMgr.temporaryPath,
                             ZqResMgr.pcStreamingAssetsPath, ZqResMgr.ResNotReadyWaitingUIName}, '|')
    )";
    const std::string app = (w.dir / "app").string();
    const std::string want = "jar:file://" + app + "!/assets/|" + (w.dir / "persistent").string() +
                             "/AB_Android/|" + (w.dir / "tmp").string() + "/|" + app +
                             "!assets/|com0__ui_waiting_resource_not_ready";
    EXPECT_EQ(w.text(chunk), want);
    EXPECT_EQ(w.text("return coroutine.wrap(function() " + chunk + " end)()"), want);
    // The temporary path can be written and the C++ variable follows, while the waiting window's
    // name is read-only and raises an error.
    w.lua.doString("ZqResMgr.temporaryPath = '/elsewhere/'");
    EXPECT_EQ(ZqResMgr::temporaryPath, "/elsewhere/");
    EXPECT_THROW(w.lua.doString("ZqResMgr.ResNotReadyWaitingUIName = 'x'"), lua::LuaError);
}

// Covers which window a control is counted under. The slot lies under both win and subui_bag and
// is counted under the nearer subui_bag; the loose image has no window and gives nil.
TEST(AssetsLua, AtlasSpritesOnControlsAndTheirWindow) {
    LuaWorld w;
    auto& icon = w.control<Image>("win", "icon");
    auto& bar = w.control<SlicedFilledImage>("win", "bar");
    auto& loose = w.control<Image>("", "loose");
    auto& sub = w.control<Image>("win", "subui_bag");
    auto& slot = GameObject::create("slot", &sub.transform()).addComponent<Image>();
    auto& renderer = GameObject::create("flag").addComponent<SpriteRenderer>();
    (void)loose;
    (void)slot;
    w.lua.doString(R"(
        local res = ZqResMgr.Instance
        local icon = GameObject.Find('ui_root/win/icon'):GetComponent('Image')
        local bar = GameObject.Find('ui_root/win/bar'):GetComponent('SlicedFilledImage')
        res:SetImageFromAtlas(icon, 'common', 'icon', true)
        res:SetSlicedFilledImageFromAtlas(bar, 'common', 'frame')
        res:SetSpriteFromAtlas(GameObject.Find('flag'):GetComponent('SpriteRenderer'), 'common', 'frame')
        assert(not pcall(res.SetSpriteFromAtlas, res, icon, 'common', 'icon'), 'an image is no sprite renderer')
        names = {}
        for _, c in ipairs({{'ui_root/win/icon', 'Image'}, {'ui_root/win/bar', 'SlicedFilledImage'},
                            {'loose', 'Image'}, {'ui_root/win/subui_bag/slot', 'Image'}}) do
            names[#names + 1] = tostring(res:GetUINameByImage(GameObject.Find(c[1]):GetComponent(c[2])))
        end
        -- inside a routine: the same control, counted again
        coroutine.wrap(function()
            res:SetImageFromAtlas(icon, 'common', 'icon')
            names[#names + 1] = res:GetUINameByImage(bar)
        end)()
    )");
    EXPECT_EQ(w.text("return table.concat(names, ',')"), "win,win,nil,subui_bag,win");
    ASSERT_TRUE(icon.sprite);
    EXPECT_EQ(icon.rectTransform()->sizeDelta().x, 4) << "native size asked for";
    ASSERT_TRUE(bar.sprite);
    ASSERT_TRUE(renderer.sprite);
    // The icon was set twice on the same control, once directly and once inside the coroutine, so
    // it counts 2. The frame counts 1 for the bar, although the sprite renderer uses it too.
    EXPECT_EQ(w.mgr->ui2SpriteDictionary().at("win"),
              (ZqResMgr::SpriteCounts{{"Atlas/common[icon]", 2}, {"Atlas/common[frame]", 1}}));
    // Unloading the window gives back both holds on the icon and the bar's one hold on the frame,
    // which leaves the frame with the renderer's hold alone.
    w.lua.doString("ZqResMgr.Instance:UnloadAtlasByUI('win')");
    EXPECT_EQ(AAM::CountOf("Atlas/common[icon]"), 0);
    EXPECT_EQ(AAM::CountOf("Atlas/common[frame]"), 1) << "the renderer's sprite is not counted";
}

// The marker "---" is put once the load calls have returned. Sound, texture, video and material
// appear before it, so they were ready inside their calls; the cubemap and the built-in video come
// after the scene line, so they arrived later.
TEST(AssetsLua, TypedLoadsHandTheirKindToTheScripts) {
    LuaWorld w;
    w.engine.scenes().registerScene("town", [](Scene&) { GameObject::create("street"); });
    w.lua.doString(R"(
        got = {}
        local res = ZqResMgr.Instance
        local function put(s) got[#got + 1] = s end
        res:LoadSoundAsync('click', nil, function(c) put('sound ' .. c.kind .. ' ' .. c.frequency) end, nil)
        res:LoadTextureAsync('bg', nil, function(t) put('texture ' .. t.kind .. ' ' .. t.width) end)
        res:LoadVideoFromAddressableAsync('intro', nil, function(v) put('video ' .. v.length) end)
        res:LoadMaterialAsync('gray', nil, function(m) put('material ' .. m.kind .. ' ' .. m.name) end)
        res:LoadCubemap('sky', OnLoadCubemapFinished(function(c) put('cubemap ' .. c.width) end))
        res:LoadVideoAsync('Video/intro', function(v) put('built-in video ' .. v.length) end)
        put('---')
        local op = res:LoadSceneAsync('Town', true)
        put('scene ' .. tostring(op.isDone) .. ' ' .. tostring(res:LoadSceneAsync('nowhere')))
        res:UpdateAsyncOperation()
        res:UpdateCache()
    )");
    // The script asked for "Town" while the scene is registered as "town". This is checked before
    // any frame is stepped, so the load took place inside the call.
    EXPECT_TRUE(GameObject::find("street")) << "the scene was loaded by its lower-cased name";
    // The cubemap and the built-in video still have to call back, so frames must pass before the
    // results are joined.
    w.frame(3);
    EXPECT_EQ(w.text("return table.concat(got, '|')"),
              "sound AudioClip 8000|texture Texture2D 16|video 3.5|material Material gray|---|"
              "scene true nil|cubemap 4|built-in video 9.5");
    // Leaving out the cubemap callback, or passing nil for the sound callback, has to raise an
    // error in the script.
    EXPECT_THROW(w.lua.doString("ZqResMgr.Instance:LoadCubemap('sky')"), lua::LuaError);
    EXPECT_THROW(w.lua.doString("ZqResMgr.Instance:LoadSoundAsync('click', nil, nil, nil)"), lua::LuaError);
}

// Compares a unit that the script constructs with two taken from the pool and put in a list. Both
// kinds load templates and hold counts on them, but only the pooled ones may come back as idle.
TEST(AssetsLua, UnitsMadeTakenFromThePoolAndListedByScripts) {
    LuaWorld w;
    // The pool is static, so idle units left by an earlier test would spoil the counts below.
    ZqFw::ZqObjectPool<Core::ResourceUnit>::Clear();
    GameObject::create("window");
    w.lua.doString(R"(
        owner = GameObject.Find('window')
        got = {}
        own = ResourceUnit()
        own.ResType, own.ResName, own.Delegator = 1, 'login', owner
        own:BeginLoad(function() got[#got + 1] = 'own loaded' end)
        assert(own.LoadDoneCallBack ~= nil and not own.Loaded)
        list = ResourceUnitList()
        local co = coroutine.create(function()
            local u = ResourceUnit.Get(1, 'login', owner)
            list:Add(u)
            list:Add(ResourceUnit.Get(7, 'hero', owner))
            coroutine.yield(list.ResourceUnits[1] == u, #list.ResourceUnits, list.AllResourceCount)
        end)
        local _, same, n, all = coroutine.resume(co)
        assert(same and n == 2 and all == 2)
        list:BeginLoad()
    )");
    // Steps until the list reports that it is done, at most 10 frames, so a load that never ends
    // fails the next check instead of hanging the test.
    for (int i = 0; i < 10 && w.text("return tostring(list.AllResourcesLoadDone)") != "true"; ++i) w.frame();
    EXPECT_EQ(w.text("return tostring(list.AllResourcesLoadDone) .. ' ' .. list.LoadDoneResourceCount .. ' ' .. "
                     "own.Resource.name .. ' ' .. list.ResourceUnits[2].Resource.name .. ' ' .. got[1]"),
              "true 2 login hero own loaded");
    // The script's own unit and the first unit of the list each hold the login template, which
    // makes 2; the hero template has the list's second unit as its one holder.
    EXPECT_EQ(AAM::CountOf("UI/login"), 2);
    EXPECT_EQ(AAM::CountOf("Character/hero"), 1);
    // The list's disposal gives its templates back and lets its units go:
    // nothing else holds them, so both return to the pool.
    w.lua.doString(R"(
        list:Dispose()
        assert(#list.ResourceUnits == 0 and list.AllResourceCount == 0)
        collectgarbage() collectgarbage() -- the handles the script read of them
    )");
    // The list gave one login hold back, so 2 becomes 1 and the script's own unit still has its
    // template. The hero count falls from 1 to 0.
    EXPECT_EQ(AAM::CountOf("UI/login"), 1);
    EXPECT_EQ(AAM::CountOf("Character/hero"), 0);
    EXPECT_EQ(ZqFw::ZqObjectPool<Core::ResourceUnit>::IdleCount(), 2u);
    // The script's own unit goes when the script lets go of it, and gives its template back.
    w.lua.doString("own = nil collectgarbage() collectgarbage()");
    // Collecting the script's own unit removes the last login hold. The idle count stays at 2
    // because that unit did not come from the pool.
    EXPECT_EQ(AAM::CountOf("UI/login"), 0);
    EXPECT_EQ(ZqFw::ZqObjectPool<Core::ResourceUnit>::IdleCount(), 2u) << "a unit made by the scripts is no pool's";
    ZqFw::ZqObjectPool<Core::ResourceUnit>::Clear();
}

// Sets up its own engine instead of a LuaWorld: this path reads bundles made by packLegacy and
// needs no ContentSystem.
TEST(AssetsLua, TheOlderBundlePathsThreeCalls) {
    test_support::TempDir dir{"assets_lua_legacy"};
    Engine engine;
    engine.application().streamingAssetsPath = (dir / "pkg").string();
    engine.application().persistentDataPath = (dir / "persistent").string();
    tools::ContentPacker::packLegacy(std::string(ZQ_CONTENT_FIXTURE) + "/legacy",
                                     (dir / "pkg" / "AssetBundle").string());
    // Registered in lower case, while the script below asks for "Field".
    engine.scenes().registerScene("field", [](Scene&) { GameObject::create("grass"); });
    auto& mgr = GameObject::create("main").addComponent<ZqResMgr>();
    lua::LuaState lua;
    registerEngineLua(lua);
    registerRenderLua(lua);
    registerAssetsLua(lua);
    // Kept as a string so that the same steps can run first in the main chunk and then inside a
    // coroutine.
    const char* script = R"(
        local out = {}
        out[#out + 1] = ZqResMgr.GenerateAssetBundleOffset("ffffffffffffffffffffffffffffffff")
        out[#out + 1] = ZqResMgr.GenerateAssetBundleOffset("0123456789abcdef0123456789abcdef")
        out[#out + 1] = tostring(pcall(ZqResMgr.GenerateAssetBundleOffset, "12"))
        -- The offset flag is the default; without a table there is no bundle.
        out[#out + 1] = tostring(ZqResMgr.GetAssetBundle("ui/login.ab"))
        local main = ZqResMgr.GetAssetBundle("AssetBundle", false)
        out[#out + 1] = tostring(main:Contains("AssetBundleManifest"))
        main:Unload(true)
        out[#out + 1] = tostring(pcall(ZqResMgr.GetAssetBundle, "../x.ab", false))
        local op = ZqResMgr.Instance:LoadSceneAsync("Field", true)
        out[#out + 1] = tostring(op.isDone) .. " " .. op.sceneName
        out[#out + 1] = tostring(ZqResMgr.Instance:LoadSceneAsync("nowhere", true))
        return table.concat(out, "|")
    )";
    auto direct = lua.doString(script);
    ASSERT_EQ(direct.size(), 1u);
    // In order: two offsets, a hash that is too short and raises an error, no bundle while the
    // offset table is empty, the manifest found in the main bundle, a path with ".." refused, the
    // loaded scene, and nil for an unknown one.
    const std::string expected = "240|120|false|nil|true|false|true field|nil";
    EXPECT_EQ(*direct[0].asText(), expected);
    // The same from inside a coroutine.
    auto wrapped = lua.doString(std::string("return coroutine.wrap(function() ") + script + " end)()");
    // The script unloads the main bundle that it opened, and the second run has to open it again
    // and give the same text.
    ASSERT_EQ(wrapped.size(), 1u);
    EXPECT_EQ(*wrapped[0].asText(), expected);
    // Once the offsets are known, the flag finds the bundle.
    mgr.dicABOffset = mgr.LoadABOffsetFromMain();
    auto r = lua.doString(R"(return ZqResMgr.GetAssetBundle("ui/login.ab"):Contains("login.prefab"))");
    EXPECT_EQ(r[0].asFlag(), true);
}

} // namespace
} // namespace zq
