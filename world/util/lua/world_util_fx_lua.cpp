/*
 * Binds the effect, animation, picture and Lua-table functions of ZqUtilWorld as fields of the Lua
 * table ZqUtil. The lambdas fix the argument types the binding converts from Lua and pass the
 * values on; the checks for missing objects are left to ZqUtilWorld. GetLuaTable is the exception,
 * as its result is turned into a Lua value here.
 */
#include "world/util/lua/world_util_fx_lua.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "platform/media/animator.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/ui/image.h"
#include "ui/zq_ui_instance.h"
#include "world/actors/zq_actor_loader.h"
#include "world/fx/zq_fx_info.h"
#include "world/util/zq_util_world.h"

namespace zq {

void bindWorldUtilFxLua(lua::LuaState& state) {
    using W = ZqUtilWorld;
    lua::bindFunction(state, "ZqUtil.replayFx", [](Transform* t) { W::replayFx(t); });
    lua::bindFunction(state, "ZqUtil.getParticleDuration", [](Transform* t) { return W::getParticleDuration(t); });
    lua::bindFunction(state, "ZqUtil.SetParticleSystemStartColor",
                      [](Transform* t, const std::string& c) { W::SetParticleSystemStartColor(t, c); });
    lua::bindFunction(state, "ZqUtil.GetTimeLineTrackStartTime",
                      [](Transform* t) { return W::GetTimeLineTrackStartTime(t); });
    // A nil actor arrives as an empty pointer and gives false. The same holds for a nil animator
    // in GetClipLength, which gives 0.
    lua::bindFunction(state, "ZqUtil.IsAnimRun", [](std::shared_ptr<ZqActorLoader> actor, const std::string& name) {
        return W::IsAnimRun(actor, name);
    });
    lua::bindFunction(state, "ZqUtil.GetClipLength",
                      [](Animator* a, const std::string& clip) { return W::GetClipLength(a, clip); });
    // The parameter is chosen by its hash, as Animator::StringToHash returns it, not by its name.
    lua::bindFunction(state, "ZqUtil.SetAnimatorFloat",
                      [](Animator* a, int id, float v) { W::SetAnimatorFloat(a, id, v); });
    lua::bindFunction(state, "ZqUtil.PlaySpineAnim", [](SkeletonGraphic* g, const std::string& n, bool loop) {
        W::PlaySpineAnim(g, n, loop);
    });
    lua::bindFunction(state, "ZqUtil.GetSpineAnimTime",
                      [](SkeletonGraphic* g, const std::string& n) { return W::GetSpineAnimTime(g, n); });
    // The C++ function has an empty body, so scripts may call this row without any effect.
    lua::bindFunction(state, "ZqUtil.SetBattleCostTime", [](const std::string& p) { W::SetBattleCostTime(p); });
    lua::bindFunction(state, "ZqUtil.ClearTrail", [](std::shared_ptr<ZqFxInfo> fx) { W::ClearTrail(fx); });
    lua::bindFunction(state, "ZqUtil.SetImageFromDownloadTexture",
                      [](Image* image, const std::string& url) { W::SetImageFromDownloadTexture(image, url); });
    // The table itself (nil before the behaviour loaded one), not a boxed reference.
    lua::bindFunction(state, "ZqUtil.GetLuaTable", [](GameObject* obj) {
        // An object without a behaviour throws inside this call and becomes a Lua error, so an
        // empty pointer here means a behaviour that has no table yet.
        std::shared_ptr<LuaRef> table = W::GetLuaTable(obj);
        return table ? Value(std::move(table)) : Value();
    });
    lua::bindFunction(state, "ZqUtil.AddBaseLua",
                      [](Transform* t, const std::string& file) { W::AddBaseLua(t, file); });
    lua::bindFunction(state, "ZqUtil.CallBaseLuaFunction",
                      [](std::shared_ptr<ZqUIInstance> ui, const std::string& fn, int param) {
                          // A nil window is ignored, but a window whose root lacks a behaviour
                          // throws, and the script sees an error.
                          W::CallBaseLuaFunction(ui, fn, param);
                      });
}

} // namespace zq
