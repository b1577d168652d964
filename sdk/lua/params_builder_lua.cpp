/*
 * Lets scripts build the parameters of an analytics event and name its type. A script makes a
 * builder, chains Append calls on it and passes it to SDKAgent's tracking functions, or reads its
 * text with ToJson. The two constant tables copy the C++ names, so scripts need not spell the
 * texts out.
 */
#include "platform/lua/lua_bind.h"
#include "sdk/ga_names.h"
#include "sdk/lua/sdk_lua_classes.h"
#include "sdk/params_builder.h"

namespace zq {

void bindParamsBuilder(lua::LuaState& state) {
    using PXSDK::GASDK::ParamsBuilder;
    // Builders must be owned by a shared_ptr, because Append below calls shared_from_this, which
    // throws std::bad_weak_ptr on an object without such an owner.
    lua::ClassBuilder<ParamsBuilder>(state, "ParamsBuilder")
        .constructor<>()
        // Returns the same builder so that calls chain.
        .method("Append",
                [](ParamsBuilder& b, const std::string& key, const std::string& value) {
                    b.Append(key, value);
                    // A shared pointer to the same object, not a copy: what is appended later in
                    // the chain is also seen through the script's first variable.
                    return b.shared_from_this();
                })
        .method("ToJson", [](ParamsBuilder& b) { return b.ToJson(); });

    namespace E = PXSDK::GASDK::EventType;
    // An empty type that only gives ClassBuilder something to hang the table on; the constants
    // need no object.
    struct EventTypeTag {};
    lua::ClassBuilder<EventTypeTag>(state, "EventType")
        .constant("TRACK", std::string(E::TRACK))
        .constant("GAME", std::string(E::GAME))
        .constant("COIN", std::string(E::COIN))
        .constant("LOGIN", std::string(E::LOGIN))
        .constant("PUSH", std::string(E::PUSH))
        .constant("PROFILE", std::string(E::PROFILE))
        .constant("PREFORMANCE", std::string(E::PREFORMANCE))
        .constant("ADBOX", std::string(E::ADBOX))
        .constant("SDK", std::string(E::SDK))
        .constant("ABTEST", std::string(E::ABTEST));
    namespace P = PXSDK::GASDK::ProfileType;
    struct ProfileTypeTag {};
    lua::ClassBuilder<ProfileTypeTag>(state, "ProfileType")
        .constant("PROFILE_SET", std::string(P::PROFILE_SET))
        .constant("PROFILE_SET_ONCE", std::string(P::PROFILE_SET_ONCE))
        .constant("PROFILE_INCREMENT", std::string(P::PROFILE_INCREMENT))
        .constant("PROFILE_DELETE", std::string(P::PROFILE_DELETE))
        .constant("PROFILE_UNSET", std::string(P::PROFILE_UNSET));
}

} // namespace zq
