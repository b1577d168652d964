#include "app/battle_core_hooks.h"

#include "battle/intake/battle_p_invoke.h"
#include "battle/scene/world_scene_mgr.h"
#include "core/lua/lua_manager.h"

namespace zq::app {

void connectBattleCore(const std::string& modulesDir) {
    BattlePInvoke::SetModulesFolder(modulesDir);
    // The battle scene takes the core's commands and the schedulers' hooks.
    WorldSceneMgr::Connect();
    LuaManager::battleInitFunc = [](lua_State* L) { return BattlePInvoke::initFunc(L); };
    LuaManager::battleInit = [] { BattlePInvoke::Init(); };
}

} // namespace zq::app
