/*
 * Lets scripts build and control sequences with the same defaults as in C++: no loop, interval 0,
 * no firing limit. Update is bound through a lambda that picks the overload without arguments, so
 * scripts step by the engine's frame time.
 */
#include "core/sequence/lua/sequence_lua_classes.h"
#include "core/sequence/zq_sequence.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"

namespace zq {

void bindZqSequence(lua::LuaState& state) {
    using namespace lua;
    bindDelegateType<void(const ZqSequenceParams&)>(state, "ZqSequenceCallback");

    using S = ZqSequence;
    ClassBuilder<S>(state, "ZqSequence")
        .constructor<>()
        .method(
            "Add",
            [](S& s, float delayTime, ZqSequenceCallback callback, ZqSequenceParams params) {
                // Checked here so that a missing callback reaches the script as an argument error,
                // before Add would throw std::invalid_argument.
                if (!callback) throw LuaArgError("a callback is needed");
                s.Add(delayTime, std::move(callback), std::move(params));
            },
            defaults(ZqSequenceParams()))
        .method<&S::Start>("Start", defaults(false, 0.0f, -1))
        .method<&S::Stop>("Stop")
        .method<&S::Pause>("Pause")
        .method<&S::Continue>("Continue")
        .method<&S::Clear>("Clear")
        .method("Update", [](S& s) { s.Update(); });
}

} // namespace zq
