#include "app/game_scene.h"

#include "app/lua_modules.h"
#include "app/startup_chain_console.h"
#include "app/startup_content_stage.h"
#include "core/lua/lua_module_list.h"
#include "core/main/zq_main.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "resources/update/zq_update_mgr_new.h"
#include "sdk/sdk_interface.h"

#include <filesystem>

namespace zq::app {

void registerGameScene(Engine& engine) {
    engine.scenes().registerScene("main", [](Scene&) {
        GameObject& root = GameObject::create("main");
        GameObject::create("ui_root", &root.transform());
        GameObject::create("pool", &root.transform());
        // Its wake-up tests and initialises the SDK bridge before anything asks it.
        root.addComponent<SDKFramework::SDKInterface>();
        // Before the entry component, whose start adds the Lua host here.
        root.addComponent<LuaModuleList>(clientLuaModules());
        root.addComponent<ZqMain>();
        // A package with a start-up file runs the start-up chain on its own
        // object; its lines come through the console stand-in for the loading screen.
        std::error_code ec;
        const std::filesystem::path startupFile =
            std::filesystem::path(Engine::current().application().streamingAssetsPath) / "IniDomestic.txt";
        if (std::filesystem::is_regular_file(startupFile, ec)) {
            GameObject& chain = GameObject::create("ZqUpdateMgrNew");
            chain.addComponent<StartupChainConsole>();
            connectContentStage(chain.addComponent<ZqUpdateMgrNew>());
        }
    });
}

} // namespace zq::app
