#include "app/lua_modules.h"

#include "app/stop_request.h"

#include "chat/client/lua/chat_lua.h"
#include "core/behavior/lua/behavior_lua.h"
#include "core/config/lua/cfgmgr_lua.h"
#include "core/controller/lua/controller_lua.h"
#include "core/events/lua/events_lua.h"
#include "core/extensions/lua/extensions_lua.h"
#include "core/http/lua/http_lua.h"
#include "core/language/lua/language_lua.h"
#include "core/lua/lua/luahost_lua.h"
#include "core/main/lua/main_lua.h"
#include "core/sequence/lua/sequence_lua.h"
#include "core/tcp/lua/tcp_lua.h"
#include "core/util/lua/util_lua.h"
#include "platform/android/lua/android_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/ui/lua/uikit_lua.h"

#include "resources/assets/lua/assets_lua.h"
#include "resources/cache/lua/cache_lua.h"
#include "resources/files/lua/files_lua.h"
#include "resources/prefabs/lua/prefabs_lua.h"
#include "resources/storage/lua/storage_lua.h"
#include "resources/update/lua/update_lua.h"
#include "sdk/lua/sdk_lua.h"
#include "ui/lua/ui_lua.h"
#include "ui/util/lua/ui_util_lua.h"

namespace zq::app {

namespace {

// One row per library's Lua face; a library that grows bindings adds its row
// here (and its zq_<lib>_lua target to zq_app). Lower layers first.
constexpr LuaModule kClientLuaModules[] = {
    {"engine", &registerEngineLua},
    {"android", &registerAndroidLua},
    {"uikit", &registerUikitLua},
    {"files", &registerFilesLua},
    {"storage", &registerStorageLua},
    {"events", &registerEventsLua},
    {"sequence", &registerSequenceLua},
    {"controller", &registerControllerLua},
    {"update", &registerUpdateLua},
    {"sdk", &registerSdkLua},
    {"tcp", &registerTcpLua},
    {"util", &registerUtilLua},
    {"language", &registerLanguageLua},
    {"cfgmgr", &registerCfgmgrLua},
    {"ui", &registerUiLua},
    // After "util": its members join the ZqUtil table.
    {"ui util", &registerUiUtilLua},
    {"behavior", &registerBehaviorLua},
    {"http", &registerHttpLua},
    {"chat", &registerChatLua},
    // Bind their handler shapes only where an earlier row did not.
    {"assets", &registerAssetsLua},
    {"cache", &registerCacheLua},
    {"luahost", &registerLuahostLua},
    {"main", &registerMainLua},
    {"extensions", &registerExtensionsLua},
    // After extensions, which binds the Vector3 its placement takes.
    {"prefabs", &registerPrefabsLua},
    // Not a binding: lets a stop request end scripts that do not return.
    {"stop check", &registerStopCheckLua},
};

} // namespace

std::span<const LuaModule> clientLuaModules() { return kClientLuaModules; }

} // namespace zq::app
