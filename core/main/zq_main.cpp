#include "core/main/zq_main.h"

#include "battle/gs.h"
#include "chat/client/parlo_ctrl.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/http/zq_http_mgr.h"
#include "core/lua/lua_manager.h"
#include "core/scheduler/zq_coroutine_manager.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "core/tcp/zq_tcp_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/cache/zq_cache_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "resources/prefabs/zq_prefab_mgr.h"
#include "ui/zq_ui_mgr.h"
#include "world/zq_actor_mgr.h"
#include "world/zq_fx_mgr.h"
#include "world/zq_gfx_mgr.h"
#include "world/zq_scene_mgr.h"
#include "world/zq_sound_mgr.h"

namespace zq {

void ZqMain::start() {
    Engine& engine = Engine::current();
    GameObject& root = gameObject();

    engine.physics().autoSimulation = true;
    engine.input().multiTouchEnabled = false;
    startRoutine(ChangeOrientation(ScreenOrientation::AutoRotation));
    engine.screen().sleepTimeout = ScreenSettings::NeverSleep;
    engine.scenes().dontDestroyOnLoad(root);

    resMgr_ = root.addComponent<ZqResMgr>();
    root.addComponent<ZqSequenceMgr>();

    Transform* uiRoot = transform().find("ui_root");
    if (!uiRoot) {
        // Every later manager expects the UI root; stopping here beats
        // running on with managers that would each fail on their own.
        EngineLog::instance().error("ZqMain: the child \"ui_root\" is missing under \"" + root.name() +
                                    "\"; the start stops here");
        return;
    }
    uiMgr_ = uiRoot->gameObject().addComponent<ZqUIMgr>();

    soundMgr_ = root.addComponent<ZqSoundMgr>();
    cacheMgr_ = root.addComponent<ZqCacheMgr>();
    coroutineMgr_ = root.addComponent<ZqCoroutineManager>();
    ZqGfxMgr::SetInstance(&root.addComponent<ZqGfxMgr>());
    ZqEventMgr::Instance();
    eventMgr_ = true;
    ZqPoolMgr::Instance().Init(transform().find("pool"));
    ZqFxMgr::Instance();
    fxMgr_ = true;
    sceneMgr_ = root.addComponent<ZqSceneMgr>();
    ZqActorMgr::Instance();
    actorMgr_ = true;
    ZqTcpMgr::Instance();
    tcpMgr_ = true;
    ZqPrefabMgr::Instance();
    prefabMgr_ = true;
    ZqCfgMgr::Init();
    luaMgr_ = root.addComponent<LuaManager>();
    root.addComponent<ZqHttpMgr>();
    GS::RuntimeOnLoad();
}

void ZqMain::update() {
    if (eventMgr_) ZqEventMgr::Instance().Update();
    if (tcpMgr_) ZqTcpMgr::Instance().Update();

    if (++frameCount_ < 5) return;
    frameCount_ = 0;
    if (fxMgr_) ZqFxMgr::Instance().FixedUpdate();
    if (actorMgr_) ZqActorMgr::Instance().FixedUpdate();
    if (prefabMgr_) ZqPrefabMgr::Instance().FixedUpdate();
}

void ZqMain::onApplicationFocus(bool focus) {
    ZqEventMgr::Instance().SendEvent(ZqEventType::APPLICATION_FOCUS, Value(focus));
}

void ZqMain::onDestroy() {
    ZqTcpMgr::Instance().Destroy();
    ParloCtrl::Exit();
}

Routine ZqMain::ChangeOrientation(ScreenOrientation orientation) {
    co_await seconds(0.1f);
    Engine::current().screen().orientation = orientation;
}

} // namespace zq
