/*
 * Takes update and Lua commands from two sources, the event bus and the UDP channel, into the same
 * two handlers. A handler turns the value into a JSON object, checks the one text member it needs,
 * and logs and drops the command if that fails. A good update command stores its catalog version
 * and starts the update by event; a good Lua command runs in the current Lua host, and its result
 * goes out as a notice. The registrations last from constructor to destructor.
 */
#include "devtools/preview/zq_prefab_sys_msg_controller.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/lua/lua_manager.h"
#include "devtools/preview/prefab_sys_udp_client.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "platform/base/log.h"

namespace zq {

namespace {

using Controller = ZqPrefabSysMsgController;

// The destructor builds the handler anew to unregister it, so object and method together must
// identify a registration.
EventObjectHandler busHandler(Controller* c, void (Controller::*m)(const Value&)) {
    return EventObjectHandler::of(c, m);
}

PrefabSysUdpClient::Callback channelHandler(Controller* c, void (Controller::*m)(const Value&)) {
    return PrefabSysUdpClient::Callback::of(c, m);
}

// Returns void, so a handler can log and leave in one statement, `return drop(...)`.
void drop(const std::string& why) {
    EngineLog::instance().error("ZqPrefabSysMsgController: " + why + "; dropped");
}

// Without a line break find() gives npos, and substr() then returns the whole text.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

} // namespace

ZqPrefabSysMsgController::ZqPrefabSysMsgController() {
    auto& bus = ZqEventMgr::Instance();
    bus.Register(ZqEventType::ConfirmUpdateAssetBundle, busHandler(this, &Controller::UpdateAddressableNow));
    bus.Register(ZqEventType::SendLuaTable, busHandler(this, &Controller::RevLuaTable));
    auto& channel = PrefabSysUdpClient::Instance();
    channel.RegistMsg(PrefabSysUdpClient::MsgCmd::ConfirmUpdateAssetBundle,
                      channelHandler(this, &Controller::UpdateAddressableNow));
    channel.RegistMsg(PrefabSysUdpClient::MsgCmd::SendLuaTable,
                      channelHandler(this, &Controller::RevLuaTable));
}

ZqPrefabSysMsgController::~ZqPrefabSysMsgController() {
    // A reset forgets the later holders first; whichever is still there lets go of this one.
    if (auto* bus = ZqEventMgr::TryInstance()) {
        bus->Unregister(ZqEventType::ConfirmUpdateAssetBundle,
                        busHandler(this, &Controller::UpdateAddressableNow));
        bus->Unregister(ZqEventType::SendLuaTable, busHandler(this, &Controller::RevLuaTable));
    }
    if (auto* channel = PrefabSysUdpClient::TryInstance()) {
        channel->UnregistMsg(PrefabSysUdpClient::MsgCmd::ConfirmUpdateAssetBundle,
                             channelHandler(this, &Controller::UpdateAddressableNow));
        channel->UnregistMsg(PrefabSysUdpClient::MsgCmd::SendLuaTable,
                             channelHandler(this, &Controller::RevLuaTable));
    }
}

// Accepts boxed JSON or JSON text. Other values, and JSON that is not an object, such as [1], give
// none.
std::optional<nlohmann::json> ZqPrefabSysMsgController::ObjectOf(const Value& v) {
    if (auto j = v.unbox<nlohmann::json>(); j && j->is_object()) return *j;
    if (const std::string* t = v.asText()) {
        // With exceptions off, bad text gives a discarded value, which is_object() rejects like an
        // array or a number.
        auto j = nlohmann::json::parse(*t, nullptr, false);
        if (j.is_object()) return j;
    }
    return std::nullopt;
}

// "1.0_b-2" passes, "v1/2" fails at the slash, and 65 characters fail on length alone. The ranges
// are written out, so the locale has no influence.
bool ZqPrefabSysMsgController::IsCatalogVersion(std::string_view text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

void ZqPrefabSysMsgController::UpdateAddressableNow(const Value& jsondata) {
    auto j = ObjectOf(jsondata);
    if (!j) return drop("an update command that is not a JSON object");
    auto c = j->find("catalog");
    if (c == j->end() || !c->is_string()) return drop("an update command without a text \"catalog\"");
    // Refers into j, so it is valid only while j lives.
    const std::string& version = c->get_ref<const std::string&>();
    // It becomes part of the catalog's file name on the tool's server.
    if (!IsCatalogVersion(version))
        return drop("an update command whose catalog is not 1 to 64 of [A-Za-z0-9._-]");
    // Stored before the event is sent, because the handlers run inside SendEvent and the update
    // must find the new version.
    ZqPrefabSysData::Instance().Set(ZqPrefabSysData::CODE_targetCatalogVersion, version);
    ZqEventMgr::Instance().SendEvent(ZqEventType::PREFAB_UPDATEADDRESSABLE_START);
}

// Makes the snippet the body of a local function and sends what it returns: "return 5" gives a
// notice with 5. The line break before `end` keeps a trailing `--` comment in the snippet from
// swallowing it.
std::string ZqPrefabSysMsgController::WrapSnippet(std::string_view code) {
    std::string chunk = "local tmp = function()\n";
    chunk += code;
    chunk += "\nend\nMUtil.SendEvent(EVENT.PREFAB_DATANOTICE,tmp())\ntmp = nil\n";
    return chunk;
}

void ZqPrefabSysMsgController::RevLuaTable(const Value& jsondata) {
    auto j = ObjectOf(jsondata);
    if (!j) return drop("a Lua command that is not a JSON object");
    auto c = j->find("code");
    if (c == j->end() || !c->is_string()) return drop("a Lua command without a text \"code\"");
    // The host is looked up for each command, as it may not have started yet or its state may be
    // closed.
    LuaManager* host = LuaManager::Instance();
    if (!host || !host->luaState || !host->luaState->isOpen())
        return drop("a Lua command with no Lua host to run it");
    // Syntax and runtime errors both arrive here as exceptions; catching them lets the frame and
    // later commands go on.
    try {
        host->luaState->doString(WrapSnippet(c->get_ref<const std::string&>()));
    } catch (const std::exception& e) {
        EngineLog::instance().error("ZqPrefabSysMsgController: the Lua snippet failed: " +
                                    firstLine(e.what()));
    }
}

} // namespace zq
