/*
 * Lets scripts use an older-path asset bundle and follow a scene load. The scene operation is
 * bound on top of AsyncOperation, so that class has to be registered for its inherited members to
 * work.
 */
#include "platform/content/asset_bundle.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene.h"
#include "platform/lua/lua_bind.h"
#include "resources/assets/lua/assets_lua_classes.h"
#include "resources/assets/scene_load_operation.h"

namespace zq {

void bindLegacyBundles(lua::LuaState& state) {
    using namespace lua;
    using B = content::AssetBundle;
    ClassBuilder<B>(state, "AssetBundle")
        .property("path", [](B& b) { return b.path(); })
        .method("Contains", [](B& b, std::string name) { return b.Contains(name); })
        .method("LoadAsset", [](B& b, std::string name) { return b.LoadAsset(name); })
        .method("Unload", [](B& b, bool all) { b.Unload(all); });
    using S = ZqFw::SceneLoadOperation;
    ClassBuilder<S>(state, "SceneLoadOperation")
        .base<AsyncOperation>()
        // The loaded scene's name.
        .property("sceneName", [](S& s) -> std::optional<std::string> {
            // An operation can be without a scene, so the name is optional and the pointer is
            // tested before use.
            if (!s.scene) return std::nullopt;
            return s.scene->name();
        });
}

} // namespace zq
