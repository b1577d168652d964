/*
 * Brings the client up through a table of named steps, then drives its single-instance managers
 * frame by frame. start walks the table in order and stops at the first step that returns false.
 * Steps pass results on through the component's members, such as resMgr_, which the window
 * manager's step reads. Steps that fetch an instance the update needs also set a flag, and the
 * per-frame code touches that instance only when its flag is set. Changes to the table belong
 * before start, which iterates over the live vector.
 */
#include "core/main/zq_main.h"

#include "core/main/zq_res_template_source.h"
#include "platform/media/tween_manager.h"

#include "battle/systems/gs.h"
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
#include "platform/ui/event_system.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/cache/zq_cache_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "resources/prefabs/zq_prefab_mgr.h"
#include "ui/zq_ui_mgr.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/fx/zq_fx_mgr.h"
#include "world/quality/zq_gfx_mgr.h"
#include "world/scene/zq_scene_mgr.h"
#include "world/sound/zq_sound_mgr.h"

namespace zq {

// The lambdas capture nothing and get the component as an argument, so the initializer of steps_
// can build the table during construction. gameObject() and transform() are first used when a step
// runs.
std::vector<ZqMainStep> ZqMain::DefaultSteps() {
    // Each step is written against the component it runs on, so that a
    // replacement sees the same state (the root object, the stored managers).
    return {
        {"physics",
         [](ZqMain&) {
             Engine::current().physics().autoSimulation = true;
             return true;
         }},
        {"multiTouch",
         [](ZqMain&) {
             Engine::current().input().multiTouchEnabled = false;
             return true;
         }},
        {"orientation",
         [](ZqMain& m) {
             // startRoutine does not hold up the table: the orientation is set only after the
             // routine's wait, so the later steps run before the screen setting changes.
             m.startRoutine(m.ChangeOrientation(ScreenOrientation::AutoRotation));
             return true;
         }},
        {"screenSleep",
         [](ZqMain&) {
             Engine::current().screen().sleepTimeout = ScreenSettings::NeverSleep;
             return true;
         }},
        {"dontDestroyOnLoad",
         [](ZqMain& m) {
             Engine::current().scenes().dontDestroyOnLoad(m.gameObject());
             return true;
         }},
        {"ZqResMgr",
         [](ZqMain& m) {
             // Has to stay ahead of the ZqUIMgr step, which hands resMgr_ to the template source.
             // With resMgr_ still empty there, every window template load would fail.
             m.resMgr_ = m.gameObject().addComponent<ZqResMgr>();
             return true;
         }},
        {"ZqSequenceMgr",
         [](ZqMain& m) {
             m.gameObject().addComponent<ZqSequenceMgr>();
             return true;
         }},
        {"ZqUIMgr",
         [](ZqMain& m) {
             Transform* uiRoot = m.transform().find("ui_root");
             if (!uiRoot) {
                 // Every later manager expects the UI root; stopping here beats
                 // running on with managers that would each fail on their own.
                 EngineLog::instance().error("ZqMain: the child \"ui_root\" is missing under \"" +
                                             m.gameObject().name() + "\"; the start stops here");
                 return false;
             }
             m.uiMgr_ = uiRoot->gameObject().addComponent<ZqUIMgr>();
             // Window templates are content: they come through the asset facade,
             // their components read by the readers of the executable's content table.
             // The windows' pointer input (driven by scripts and tests: there is no device).
             if (!EventSystem::current()) uiRoot->gameObject().addComponent<EventSystem>();
             m.uiMgr_->SetTemplateSource(std::make_shared<ZqResTemplateSource>(m.resMgr_.get()));
             // The windows' tweens play in the tween phase of this engine.
             if (!m.tweens_) m.tweens_ = std::make_shared<TweenManager>(Engine::current());
             return true;
         }},
        {"ZqSoundMgr",
         [](ZqMain& m) {
             m.soundMgr_ = m.gameObject().addComponent<ZqSoundMgr>();
             return true;
         }},
        {"ZqCacheMgr",
         [](ZqMain& m) {
             m.cacheMgr_ = m.gameObject().addComponent<ZqCacheMgr>();
             return true;
         }},
        {"ZqCoroutineManager",
         [](ZqMain& m) {
             m.coroutineMgr_ = m.gameObject().addComponent<ZqCoroutineManager>();
             return true;
         }},
        {"ZqGfxMgr",
         [](ZqMain& m) {
             ZqGfxMgr::SetInstance(&m.gameObject().addComponent<ZqGfxMgr>());
             return true;
         }},
        {"ZqEventMgr",
         [](ZqMain& m) {
             // Instance() is called for its side effect and its result is dropped. The flag is
             // private, so a replacement step written outside the class cannot set it, and the
             // update then leaves the bus alone.
             ZqEventMgr::Instance();
             m.eventMgr_ = true;
             return true;
         }},
        {"ZqPoolMgr",
         [](ZqMain& m) {
             ZqPoolMgr::Instance().Init(m.transform().find("pool"));
             return true;
         }},
        {"ZqFxMgr",
         [](ZqMain& m) {
             ZqFxMgr::Instance();
             m.fxMgr_ = true;
             return true;
         }},
        {"ZqSceneMgr",
         [](ZqMain& m) {
             m.sceneMgr_ = m.gameObject().addComponent<ZqSceneMgr>();
             return true;
         }},
        {"ZqActorMgr",
         [](ZqMain& m) {
             ZqActorMgr::Instance();
             m.actorMgr_ = true;
             return true;
         }},
        {"ZqTcpMgr",
         [](ZqMain& m) {
             ZqTcpMgr::Instance();
             m.tcpMgr_ = true;
             return true;
         }},
        {"ZqPrefabMgr",
         [](ZqMain& m) {
             ZqPrefabMgr::Instance();
             m.prefabMgr_ = true;
             return true;
         }},
        {"ZqCfgMgr",
         [](ZqMain&) {
             ZqCfgMgr::Init();
             return true;
         }},
        {"LuaManager",
         [](ZqMain& m) {
             m.luaMgr_ = m.gameObject().addComponent<LuaManager>();
             return true;
         }},
        {"ZqHttpMgr",
         [](ZqMain& m) {
             m.gameObject().addComponent<ZqHttpMgr>();
             return true;
         }},
        {"GS",
         [](ZqMain&) {
             GS::RuntimeOnLoad();
             return true;
         }},
    };
}

// Stops at the first match, which is enough because the default names are distinct and
// addStepAfter refuses a name already in the table.
bool ZqMain::replaceStep(std::string_view name, std::function<bool(ZqMain&)> run) {
    for (ZqMainStep& step : steps_) {
        if (step.name != name) continue;
        step.run = std::move(run);
        return true;
    }
    return false;
}

// The scan goes on after the anchor is found, because a step further down may already hold the new
// name.
bool ZqMain::addStepAfter(std::string_view after, ZqMainStep step) {
    auto at = steps_.end();
    for (auto it = steps_.begin(); it != steps_.end(); ++it) {
        if (it->name == step.name) return false;
        if (it->name == after) at = it;
    }
    if (at == steps_.end()) return false;
    // Goes directly behind the anchor, so of two steps added after the same one, the later
    // addition runs first: adding A, then B after "GS" gives GS, B, A.
    steps_.insert(at + 1, std::move(step));
    return true;
}

// A step that returns false undoes nothing: what earlier steps added stays, and the flags of the
// steps not reached stay false, which keeps the update away from their managers.
void ZqMain::start() {
    for (const ZqMainStep& step : steps_)
        if (step.run && !step.run(*this)) return;
}

void ZqMain::update() {
    UpdateEventBus();
    if (tcpMgr_) ZqTcpMgr::Instance().Update();

    // The counter goes 1, 2, 3, 4 with an early return each time. The fifth call reaches 5, sets
    // it back to 0 and runs the expiry, so frameCount() reads 0 to 4 between updates.
    if (++frameCount_ < 5) return;
    frameCount_ = 0;
    RunIdleExpiry();
}

void ZqMain::UpdateEventBus() {
    if (eventMgr_) ZqEventMgr::Instance().Update();
}

// FixedUpdate follows the frame count here, not a fixed clock: at 60 frames a second, update's
// count of five gives 12 calls a second.
void ZqMain::RunIdleExpiry() {
    if (fxMgr_) ZqFxMgr::Instance().FixedUpdate();
    if (actorMgr_) ZqActorMgr::Instance().FixedUpdate();
    if (prefabMgr_) ZqPrefabMgr::Instance().FixedUpdate();
}

void ZqMain::onApplicationFocus(bool focus) {
    ZqEventMgr::Instance().SendEvent(ZqEventType::APPLICATION_FOCUS, Value(focus));
}

// tcpMgr_ is not consulted, so this also runs after a start that stopped early.
void ZqMain::onDestroy() {
    ZqTcpMgr::Instance().Destroy();
    ParloCtrl::Exit();
}

// The orientation is taken by value, so the routine keeps its own copy across the wait.
Routine ZqMain::ChangeOrientation(ScreenOrientation orientation) {
    co_await seconds(0.1f);
    Engine::current().screen().orientation = orientation;
}

} // namespace zq
