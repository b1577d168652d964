/*
 * Makes the animator, its controller and its state information usable from Lua. Small lambdas fix
 * the argument types, so a script can name a state or a parameter by text or by the integer that
 * StringToHash returns.
 */
#include "platform/lua/lua_bind.h"
#include "platform/media/animator.h"
#include "platform/media/lua/media_lua_classes.h"

namespace zq {

void bindAnimatorsLua(lua::LuaState& state) {
    using namespace lua;
    // GetCurrentAnimatorStateInfo returns this type by value through its lambda, so a script holds
    // a snapshot: writing its fields does not change the animator.
    ClassBuilder<AnimatorStateInfo>(state, "AnimatorStateInfo")
        .field<&AnimatorStateInfo::fullPathHash>("fullPathHash")
        .field<&AnimatorStateInfo::shortNameHash>("shortNameHash")
        .field<&AnimatorStateInfo::normalizedTime>("normalizedTime")
        .field<&AnimatorStateInfo::length>("length")
        .field<&AnimatorStateInfo::speed>("speed")
        .field<&AnimatorStateInfo::loop>("loop")
        .method("IsName", [](AnimatorStateInfo& i, const std::string& n) { return i.IsName(n); });
    // The clip list has a getter and no setter, so scripts can read it but not replace it.
    ClassBuilder<AnimatorController>(state, "AnimatorController")
        .base<Asset>()
        .property("animationClips", [](AnimatorController& c) { return c.animationClips(); });
    // Two bindings share each of the Play, Set, Reset and Get names, told apart by a text or
    // integer first argument; a new accessor needs both forms. By hash, a trigger is handled as a
    // bool: SetTrigger(h) stores true and ResetTrigger(h) stores false. Play fills in layer -1 and
    // time 0, so Play("run") becomes a.Play("run", -1, 0), while Play(0, 0, 0.5) takes the hash
    // form with layer 0.
    ClassBuilder<Animator>(state, "Animator")
        .base<Component>()
        .staticFunction("StringToHash", [](const std::string& n) { return Animator::StringToHash(n); })
        .field<&Animator::speed>("speed")
        .property<&Animator::runtimeAnimatorController>("runtimeAnimatorController")
        .property<&Animator::layerCount>("layerCount")
        .method(
            "Play", [](Animator& a, const std::string& s, int layer, float t) { a.Play(s, layer, t); },
            defaults(-1, 0.f))
        .method(
            "Play", [](Animator& a, int hash, int layer, float t) { a.Play(hash, layer, t); }, defaults(-1, 0.f))
        .method("SetFloat", [](Animator& a, const std::string& n, float v) { a.SetFloat(n, v); })
        .method("SetFloat", [](Animator& a, int h, float v) { a.setFloat(h, v); })
        .method("SetInteger", [](Animator& a, const std::string& n, int v) { a.SetInteger(n, v); })
        .method("SetInteger", [](Animator& a, int h, int v) { a.setInt(h, v); })
        .method("SetBool", [](Animator& a, const std::string& n, bool v) { a.SetBool(n, v); })
        .method("SetBool", [](Animator& a, int h, bool v) { a.setBool(h, v); })
        .method("SetTrigger", [](Animator& a, const std::string& n) { a.SetTrigger(n); })
        .method("SetTrigger", [](Animator& a, int h) { a.setBool(h, true); })
        .method("ResetTrigger", [](Animator& a, const std::string& n) { a.ResetTrigger(n); })
        .method("ResetTrigger", [](Animator& a, int h) { a.setBool(h, false); })
        .method("GetFloat", [](Animator& a, const std::string& n) { return a.GetFloat(n); })
        .method("GetFloat", [](Animator& a, int h) { return a.getFloat(h); })
        .method("GetInteger", [](Animator& a, const std::string& n) { return a.GetInteger(n); })
        .method("GetInteger", [](Animator& a, int h) { return a.getInt(h); })
        .method("GetBool", [](Animator& a, const std::string& n) { return a.GetBool(n); })
        .method("GetBool", [](Animator& a, int h) { return a.getBool(h); })
        .method("IsInTransition", [](Animator& a, int layer) { return a.IsInTransition(layer); })
        .method("GetCurrentAnimatorStateInfo",
                [](Animator& a, int layer) { return a.GetCurrentAnimatorStateInfo(layer); });
}

} // namespace zq
