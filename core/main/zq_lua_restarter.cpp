/*
 * Drives the replacement of the Lua state as one routine with a frame between its steps. Restart
 * hangs the component on a new object, start launches the routine, and the routine ends by
 * destroying that object. The host, the window manager and "main" are looked up again wherever
 * they are needed and not carried across a wait, since a script or an earlier step may have
 * changed them.
 */
#include "core/main/zq_lua_restarter.h"

#include "core/lua/lua_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/lua/lua_looper.h"
#include "ui/zq_ui_mgr.h"

namespace zq {

ZqLuaRestarter& ZqLuaRestarter::Restart() {
    return GameObject::create("ZqLuaRestarter").addComponent<ZqLuaRestarter>();
}

void ZqLuaRestarter::start() {
    Engine::current().scenes().dontDestroyOnLoad(gameObject());
    startRoutine(run());
}

namespace {

// The running scripts may be broken (or foreign): a step that raises is
// logged and the restart goes on, so that the new scripts still take over.
void runScriptStep(const char* chunk) {
    // With no host or no open state the chunk is skipped silently.
    LuaManager* host = LuaManager::Instance();
    if (!host || !host->luaState) return;
    try {
        host->luaState->doString(chunk, "=restart");
    } catch (const std::exception& e) {
        EngineLog::instance().error(std::string("ZqLuaRestarter: ") + chunk + " raised: " + e.what() +
                                    "; the restart goes on");
    }
}

} // namespace

Routine ZqLuaRestarter::run() {
    if (!LuaManager::Instance()) co_return;
    runScriptStep("MGameMgr:ClearScene()");
    co_await nextFrame();

    runScriptStep("MGameMgr:Clear()");
    co_await nextFrame();

    if (ZqUIMgr* ui = ZqUIMgr::Instance()) {
        Transform* parent = ui->clickFx();
        if (parent && parent->childCount() > 0) destroy(parent->getChild(0).gameObject());
    }
    co_await nextFrame();

    // Close comes before destroy because it needs the component still alive. ResetInstance runs
    // even when "main" carried no host.
    if (GameObject* main = GameObject::find("main")) {
        if (auto* host = main->getComponent<LuaManager>()) {
            host->Close();
            destroy(*host);
        }
        if (auto* looper = main->getComponent<lua::LuaLooper>()) destroy(*looper);
        LuaManager::ResetInstance();
    }
    if (ZqUIMgr* ui = ZqUIMgr::Instance()) ui->ForgetClosedScriptWindows();
    co_await nextFrame();

    // If "main" is gone no new host is added, but the restarter still removes itself below.
    if (GameObject* main = GameObject::find("main")) main->addComponent<LuaManager>();
    co_await nextFrame();

    destroy(gameObject());
}

} // namespace zq
