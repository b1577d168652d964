/*
 * Gives the Lua scripts the UDP preview channel: its ports, its queue length, and the registering
 * and sending of commands. Commands cross as JSON text in both directions. A script's handler is
 * wrapped by fromScript on its way in, both to register and to unregister.
 */
#include "devtools/preview/lua/preview_client_lua_classes.h"
#include "devtools/preview/prefab_sys_udp_client.h"
#include "platform/lua/lua_bind.h"

#include <string>

namespace zq {

namespace {

using C = PrefabSysUdpClient;
using ScriptHandler = Delegate<void(const std::string&)>;

// The scripts' handler sees the command as JSON text; made again from the
// same function it compares equal, so the scripts can take it back.
C::Callback fromScript(const ScriptHandler& h) {
    // The key comes from the script's function and not from the new lambda, which would differ at
    // each call. A value that holds no JSON reaches the script as the text null.
    return C::Callback::withKey(h.key(), [h](const Value& v) {
        auto j = v.unbox<nlohmann::json>();
        h(j ? j->dump() : std::string("null"));
    });
}

} // namespace

void bindPrefabSysUdpClient(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<C>(state, "PrefabSysUdpClient")
        .staticProperty("Instance", [] { return &C::Instance(); })
        .staticProperty("senderPort", [] { return C::senderPort; })
        .staticProperty("recPort", [] { return C::recPort; })
        .staticProperty("senderPort_server", [] { return C::senderPort_server; })
        .staticProperty("recPort_server", [] { return C::recPort_server; })
        .property("localhost", [](C& c) { return c.localhost; })
        .property("queued", [](C& c) { return static_cast<std::int64_t>(c.allmsgq.size()); })
        .method("RegistMsg",
                [](C& c, std::int32_t code, ScriptHandler h) { c.RegistMsg(code, fromScript(h)); })
        .method("UnregistMsg",
                [](C& c, std::int32_t code, ScriptHandler h) { c.UnregistMsg(code, fromScript(h)); })
        .method("SendMsg", [](C& c, std::int32_t code, const std::string& jsonText) {
            // Parsing is told not to throw: broken text gives a discarded value, which is no
            // object either. So both broken text and a valid array such as [1] end in the
            // LuaArgError.
            auto j = nlohmann::json::parse(jsonText, nullptr, false);
            if (!j.is_object()) throw LuaArgError("a JSON object text expected");
            c.SendMsg(code, j);
        });
}

} // namespace zq
