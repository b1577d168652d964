#pragma once
#include "core/common/component_instance.h"
#include "platform/base/delegate.h"
#include "platform/base/value.h"
#include "platform/engine/component.h"

#include <map>
#include <memory>
#include <string>

namespace zq {

class GameObject;
class Scene;
class Transform;
namespace content {
class SceneLoadHandle;
}

// Loads the game's content scenes additively beside "main", keeps their
// "Root" inactive until the scripts activate them, unloads them and returns
// to the loading scene. A scene is named by its bare name (found under
// "Scene/") or by its content address ("MiniGame/MainGame"), whose last
// part names the loaded scene. Scenes come from the content system by name; after
// each load the scene's cameras join the camera stack under the UI camera.
class ZqSceneMgr : public Component, public ComponentInstance<ZqSceneMgr> {
public:
    const char* typeName() const override { return "ZqSceneMgr"; }

    // The root of the loaded scene (null when it has none) and the caller's parameter.
    using SceneLoadDoneDelegate = Delegate<void(GameObject* root, const Value& param)>;
    using UnloadDoneDelegate = Delegate<void(const Value& param)>;

    // The packaged scene Return2Loading loads alone (the app registers its builder).
    static constexpr const char* kLoadingScene = "loading";
    static constexpr const char* kRootName = "Root";
    static constexpr const char* kShadowCamera = "ProjectorShadow";
    // Where the content keeps scenes: a scene name without an address of its own is found here.
    static constexpr const char* kSceneFolder = "Scene/";

    static ZqSceneMgr* instance() { return Instance(); }

    void LoadScene(const std::string& sceneName, SceneLoadDoneDelegate callback, const Value& param);
    void UnloadScene(const std::string& sceneName, UnloadDoneDelegate callback, const Value& param, bool runGc);
    void SetActiveScene(const std::string& sceneName, Transform* transRoot);
    std::string GetActiveScene() const;
    static GameObject* GetRootGo(const Scene& scene);
    void Return2Loading();
    void UpdateUICamera(GameObject* root, bool isAdd);

    // Names whose load has started and whose unload has not.
    static std::map<std::string, std::shared_ptr<content::SceneLoadHandle>>& _loadSceneHandlerDic();

    void awake() override;

private:
    Routine LoadSceneRoutine(std::string sceneName, SceneLoadDoneDelegate callback, Value param);
    Routine UnloadSceneRoutine(std::string sceneName, UnloadDoneDelegate callback, Value param, bool runGc);
};

} // namespace zq
