#pragma once
#include "platform/content/asset_load_operation.h"
#include "platform/content/content_operation.h"

#include <memory>
#include <string>

namespace zq {
class Scene;
}

namespace zq::content {

// A scene loaded from content by address: done once the scene is built
// beside the open ones (or the load failed). It holds the scene's bundles
// until the scene is unloaded through it (ContentSystem::unloadScene).
class SceneLoadHandle : public ContentOperation {
public:
    std::string address;
    // The engine's scene name: the address's last part.
    std::string sceneName;
    int priority = 100;
    bool activateOnLoad = true;

    // The loaded scene while it is loaded; null before, after its unload or
    // when the load failed.
    Scene* scene() const;
    bool unloading() const { return unloading_; }

private:
    friend class ContentSystem;
    std::shared_ptr<AssetLoadOperation> content_;
    int sceneHandle_ = 0;
    bool unloading_ = false;
};

} // namespace zq::content
