#pragma once
#include "platform/base/delegate.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class AsyncOperation;
class GameObject;
namespace detail {
struct Lifecycle;
}

enum class LoadSceneMode { Single, Additive };

// A loaded scene: a name and its root objects, which it owns.
class Scene {
public:
    explicit Scene(std::string name, int handle) : name_(std::move(name)), handle_(handle) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    std::size_t rootCount() const { return roots_.size() - released_; }
    std::vector<GameObject*> rootGameObjects() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend struct detail::Lifecycle;

    std::string name_;
    int handle_;
    bool loaded_ = true;
    // A root that leaves the scene empties its slot in place (null) rather
    // than being erased, and each root knows its slot: erasing each of many
    // roots from the front made teardown and queued destroys quadratic. The
    // list is compacted, order kept, once half of it is empty, and when the
    // scene has destroyed all its objects (not while it does).
    std::vector<std::shared_ptr<GameObject>> roots_;
    std::size_t released_ = 0; // null slots in roots_
    int clearing_ = 0;
};

// The loaded scenes. Loads and unloads happen inside the call: the objects
// of unloaded scenes are destroyed at once (onDisable, onDestroy), except
// those kept with dontDestroyOnLoad, which live in the scene "DontDestroyOnLoad".
class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    using LoadedHandler = Delegate<void(Scene&, LoadSceneMode)>;
    using UnloadedHandler = Delegate<void(Scene&)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // A new empty scene, loaded beside the others; it becomes the active scene
    // when the active one is the engine's initial empty scene "Untitled".
    Scene& createScene(std::string name);
    // How loadScene(name) fills a new scene: the builder runs with that scene
    // active, so objects it creates land there.
    void registerScene(std::string name, Builder builder);
    bool hasBuilder(std::string_view name) const;
    // Forgets how to build the scene (a loaded copy stays); false when none was registered.
    bool unregisterScene(std::string_view name);
    // Single: unloads every loaded scene, then builds the new one and makes it
    // active. Additive: builds it beside the others (active only if the active
    // scene is "Untitled"). Null, with a log line, for an unregistered name.
    Scene* loadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // As loadScene, in the background as a device loads: the scene is built
    // at the start of the next frame (through the engine's main-thread
    // queue), and the operation completes then, also when nothing was built.
    std::shared_ptr<AsyncOperation> loadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    // Destroys the scene's objects and forgets it. False when it is not loaded.
    bool unloadScene(std::string_view name);
    bool unloadScene(Scene& scene);

    Scene& activeScene() const { return *active_; }
    bool setActiveScene(Scene& scene);
    Scene* getSceneByName(std::string_view name) const;
    // The loaded scenes in load order, without "DontDestroyOnLoad".
    std::vector<Scene*> loadedScenes() const;
    std::size_t sceneCount() const { return scenes_.size(); }
    // Moves the object's root object into "DontDestroyOnLoad".
    void dontDestroyOnLoad(GameObject& obj);
    Scene& dontDestroyOnLoadScene();

    void addSceneLoaded(LoadedHandler h);
    void removeSceneLoaded(const LoadedHandler& h);
    void addSceneUnloaded(UnloadedHandler h);
    void removeSceneUnloaded(const UnloadedHandler& h);

    // Destroys every object of every scene (engine shut-down).
    void destroyAll();

private:
    void destroySceneObjects(Scene& s);
    Scene& makeScene(std::string name);

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> keep_;
    Scene* active_ = nullptr;
    std::map<std::string, Builder, std::less<>> builders_;
    std::vector<LoadedHandler> loaded_;
    std::vector<UnloadedHandler> unloaded_;
    int nextHandle_ = 1;
    // Depth of unloads in progress; single loads and unloads wait for none.
    int unloading_ = 0;
};

} // namespace zq
