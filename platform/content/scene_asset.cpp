#include "platform/content/scene_asset.h"

#include "platform/content/scene_load_handle.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene.h"

namespace zq::content {

AssetKind SceneAsset::Kind() {
    static const AssetKind kind = registerAssetKind(kKindName);
    return kind;
}

Scene* SceneLoadHandle::scene() const {
    if (sceneHandle_ == 0) return nullptr;
    Engine* engine = Engine::tryCurrent();
    if (!engine) return nullptr;
    // The name may have been loaded again meanwhile by another: the handle tells them apart.
    Scene* s = engine->scenes().getSceneByName(sceneName);
    return s && s->handle() == sceneHandle_ ? s : nullptr;
}

} // namespace zq::content
