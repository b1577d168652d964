/*
 * Builds a temporary install and an engine for Lua host tests and gathers what scripts send over
 * the event bus. SetUp lays out the folders and handlers, script() stores files in delivered form,
 * and startHost() creates the host and runs a frame. A test writes its scripts before startHost(),
 * since that frame runs "Main.lua".
 */
#include "core/lua/testing/lua_host_fixture.h"

#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/lua/lua_manager.h"
#include "core/lua/lua_module_list.h"
#include "platform/engine/game_object.h"
#include "resources/files/file_utils.h"

#include <fstream>

namespace zq::test_support {

namespace fs = std::filesystem;

LuaHostFixture::LuaHostFixture(const std::string& prefix, std::span<const LuaModule> modules)
    : modules(modules), tmp(prefix) {}

void LuaHostFixture::SetUp() {
    fs::create_directories(root / "persistent");
    fs::create_directories(root / "package");
    engine.application().persistentDataPath = (root / "persistent").string();
    engine.application().streamingAssetsPath = (root / "package").string();
    resetSingletons();
    ZqEventMgr::Instance().SetFrameTimeSource([] { return 0.1f; });
    ZqEventMgr::Instance().Register(
        9900, EventObjectHandler::from([this](const Value& v) { events.push_back(v.toString()); }));
    // The frame number is added when the event arrives, so a test can tell in which frame a script
    // sent it. The handler captures this fixture.
    ZqEventMgr::Instance().Register(9901, EventObjectHandler::from([this](const Value& v) {
                                        events.push_back(v.toString() + "@" +
                                                         std::to_string(engine.time().frameCount()));
                                    }));
}

void LuaHostFixture::TearDown() { resetSingletons(); }

void LuaHostFixture::script(const fs::path& base, const std::string& rel, std::string text) {
    fs::create_directories((base / rel).parent_path());
    // The scramble is its own inverse, so decrypting plain text yields the stored form. The text
    // is a copy, so the caller's string stays plain.
    FileUtils::DecryptBuffer(text);
    std::ofstream(base / rel, std::ios::binary) << text;
}

LuaManager& LuaHostFixture::startHost() {
    main = &GameObject::create("main");
    // The list goes on first, because the host reads it while it is being added.
    main->addComponent<LuaModuleList>(modules);
    LuaManager& host = main->addComponent<LuaManager>();
    engine.step(0.1);
    return host;
}

} // namespace zq::test_support
