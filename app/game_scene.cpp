#include "app/game_scene.h"

#include "app/lua_modules.h"
#include "core/lua/lua_module_list.h"
#include "core/main/zq_main.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "sdk/sdk_interface.h"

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
    });
}

} // namespace zq::app
