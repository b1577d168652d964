/*
 * Publishes the scene manager and the lightmap component to Lua, then has bindScenery add the
 * scenery classes. A script's call goes through a small lambda to the ZqSceneMgr method of the
 * same name, with omitted trailing arguments filled in from the defaults. Load and unload
 * callbacks arrive as delegates and are moved on to the manager.
 */
#include "world/scene/lua/scene_lua.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "world/scene/lua/scene_lua_classes.h"
#include "world/scene/zq_lightmap_settings.h"
#include "world/scene/zq_scene_lightmap_ctrl.h"
#include "world/scene/zq_scene_mgr.h"

namespace zq {

void registerSceneLua(lua::LuaState& state) {
    using namespace lua;
    using M = ZqSceneMgr;
    using Done = M::SceneLoadDoneDelegate;
    using Unloaded = M::UnloadDoneDelegate;
    // Gives the scripts a named type for the load callback, whose handler receives an object and a
    // free value.
    bindDelegateType<void(GameObject*, const Value&)>(state, "SceneLoadDoneDelegate");
    // instance is looked up at each read, so scripts get the manager of the moment, not the one
    // present at registration.
    ClassBuilder<M>(state, "ZqSceneMgr")
        .base<Component>()
        .staticProperty("instance", [] { return M::instance(); })
        .method("LoadScene", [](M& m, const std::string& name, Done cb,
                                const Value& param) { m.LoadScene(name, std::move(cb), param); },
                defaults(Done(), Value()))
        .method("UnloadScene",
                [](M& m, const std::string& name, Unloaded cb, const Value& param, bool runGc) {
                    // Called with a name alone, this passes an empty callback, an empty param and
                    // a runGc of false.
                    m.UnloadScene(name, std::move(cb), param, runGc);
                },
                defaults(Unloaded(), Value(), false))
        .method("SetActiveScene", [](M& m, const std::string& name,
                                     Transform* root) { m.SetActiveScene(name, root); },
                defaults(static_cast<Transform*>(nullptr)))
        .method("GetActiveScene", [](M& m) { return m.GetActiveScene(); })
        .method("Return2Loading", [](M& m) { m.Return2Loading(); })
        .method("UpdateUICamera", [](M& m, GameObject* root, bool isAdd) { m.UpdateUICamera(root, isAdd); });
    // Bound as a field, so a script's write changes the component itself.
    ClassBuilder<ZqSceneLightmapCtrl>(state, "ZqSceneLightmapCtrl")
        .base<Component>()
        .field<&ZqSceneLightmapCtrl::lightmapCount>("lightmapCount");
    bindScenery(state);
}

} // namespace zq
