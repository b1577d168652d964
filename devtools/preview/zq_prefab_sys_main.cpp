/*
 * Turns the client's entry into the preview's by editing the step table it inherits: the
 * constructor only replaces and adds steps, and they run later, at the start. From then on
 * update() serves the bus, the command channel and the pools, while the update events create and
 * destroy one ZqPrefabSysUpdateMgr on the same object. onDestroy() takes the handlers off the bus
 * and closes the transport.
 */
#include "devtools/preview/zq_prefab_sys_main.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/events/zq_none_handler_rows.h"
#include "devtools/preview/prefab_sys_udp_client.h"
#include "devtools/preview/preview_settings.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "devtools/preview/zq_prefab_sys_lua.h"
#include "devtools/preview/zq_prefab_sys_msg_controller.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zq {

namespace {

// The cast is unchecked; it holds because the steps that use it are installed by this class's own
// constructor.
ZqPrefabSysMain& self(ZqMain& m) { return static_cast<ZqPrefabSysMain&>(m); }

} // namespace

ZqPrefabSysMain::ZqPrefabSysMain() {
    // The client's steps where the orders agree; the preview's own elsewhere.
    replaceStep("physics", [](ZqMain&) {
        EngineLog::instance().info("loading end and start game");
        Engine::current().physics().autoSimulation = true;
        return true;
    });
    replaceStep("orientation", [](ZqMain&) {
        Engine::current().screen().orientation = ScreenOrientation::AutoRotation;
        return true;
    });
    // No game-server connection: the command channel takes its place.
    replaceStep("ZqTcpMgr", [](ZqMain& m) {
        // Receives the tool's commands only once paired (a token set).
        PrefabSysUdpClient::Instance().StartTransport(PreviewSettings::Current());
        // Set even when no token opened a socket, so update() still runs commands queued in the
        // channel.
        self(m).udpMgr_ = true;
        return true;
    });
    replaceStep("LuaManager", [](ZqMain& m) {
        m.gameObject().addComponent<ZqPrefabSysLua>();
        return true;
    });
    // The first Instance() call creates the controller, whose constructor registers for the
    // commands.
    addStepAfter("GS", {"ZqPrefabSysMsgController", [](ZqMain&) {
                            ZqPrefabSysMsgController::Instance();
                            ZqPrefabSysData::Instance();
                            return true;
                        }});
    addStepAfter("ZqPrefabSysMsgController", {"RegistEvent", [](ZqMain& m) {
                                                  self(m).RegistEvent();
                                                  return true;
                                              }});
}

void ZqPrefabSysMain::update() {
    UpdateEventBus();
    if (udpMgr_) PrefabSysUdpClient::Instance().Update();
    // The count is tested before it is raised, so 0 makes the first frame a pass and 5 the sixth.
    if (frameCount_++ % 5 == 0) RunIdleExpiry();
}

void ZqPrefabSysMain::onDestroy() {
    UnregistEvent();
    // TryInstance() is used so that the teardown does not create a channel just to close it.
    if (auto* channel = PrefabSysUdpClient::TryInstance()) channel->Dispose();
}

namespace {
// One table serves both registering and unregistering, so the two cannot drift apart.
constexpr NoneHandlerRow<ZqPrefabSysMain> kHandlers[] = {
    {ZqEventType::PREFAB_UPDATEADDRESSABLE_START, &ZqPrefabSysMain::UpdateAddressable},
    {ZqEventType::PREFAB_UPDATEADDRESSABLE_END, &ZqPrefabSysMain::EndUpdateAddressable},
    {ZqEventType::PREFAB_CLIENTREADY, &ZqPrefabSysMain::ClientReady},
};
} // namespace

void ZqPrefabSysMain::RegistEvent() {
    RegisterNoneHandlers<ZqPrefabSysMain>(this, kHandlers);
    registered_ = true;
}

void ZqPrefabSysMain::UnregistEvent() {
    // An entry destroyed before its last start step has registered nothing, and a second call
    // finds the flag already cleared.
    if (!registered_) return;
    registered_ = false;
    UnregisterNoneHandlers<ZqPrefabSysMain>(this, kHandlers);
}

void ZqPrefabSysMain::UpdateAddressable() {
    // One update at a time: a running one goes before the new one starts.
    if (auto* running = prefabUpdateMgr_.get()) destroyImmediate(*running);
    prefabUpdateMgr_ = Ref<ZqPrefabSysUpdateMgr>(gameObject().addComponent<ZqPrefabSysUpdateMgr>());
}

ZqPrefabSysUpdateMgr* ZqPrefabSysMain::prefabUpdateMgr() const { return prefabUpdateMgr_.get(); }

void ZqPrefabSysMain::EndUpdateAddressable() {
    // destroy() waits for the frame's end, unlike destroyImmediate() above; with no update running
    // nothing happens.
    if (auto* running = prefabUpdateMgr_.get()) destroy(*running);
}

} // namespace zq
