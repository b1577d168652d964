/*
 * Keeps the list of loaded scenes: builders fill new ones, leaving ones have their objects
 * destroyed, and loads and unloads tell the handlers afterwards. Single loads, unloads and
 * shut-down all tear down through destroySceneObjects with unloading_ raised, so object callbacks
 * that ask for another single load or unload meanwhile are refused. A scene leaves the list only
 * after that pass, and active_ then moves to one that lives on.
 */
#include "platform/engine/scene.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/internal.h"
#include "platform/engine/level_time.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace zq {

namespace {
constexpr const char* kInitialScene = "Untitled";
constexpr const char* kKeepScene = "DontDestroyOnLoad";
} // namespace

std::vector<GameObject*> Scene::rootGameObjects() const {
    std::vector<GameObject*> out;
    out.reserve(rootCount());
    for (auto& r : roots_)
        if (r) out.push_back(r.get());
    return out;
}

SceneManager::SceneManager() {
    // Kept outside scenes_, so lookups by name, unloads and setActiveScene do not find it; handle
    // 0 is unique since nextHandle_ starts at 1.
    keep_ = std::make_unique<Scene>(kKeepScene, 0);
    active_ = &makeScene(kInitialScene);
}

SceneManager::~SceneManager() = default;

Scene& SceneManager::makeScene(std::string name) {
    scenes_.push_back(std::make_unique<Scene>(std::move(name), nextHandle_++));
    return *scenes_.back();
}

Scene& SceneManager::createScene(std::string name) {
    bool takeOver = active_->name() == kInitialScene;
    Scene& s = makeScene(std::move(name));
    if (takeOver) active_ = &s;
    return s;
}

void SceneManager::registerScene(std::string name, Builder builder) {
    builders_[std::move(name)] = std::move(builder);
}

bool SceneManager::hasBuilder(std::string_view name) const { return builders_.find(name) != builders_.end(); }

bool SceneManager::unregisterScene(std::string_view name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) return false;
    builders_.erase(it);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // The task holds its own string because the caller's view may be gone by then. The operation
    // completes whatever loadScene returned, so done does not mean built.
    Engine::current().mainThreadQueue().post([this, op, name = std::string(name), mode] {
        loadScene(name, mode);
        op->complete();
    });
    return op;
}

Scene* SceneManager::loadScene(std::string_view name, LoadSceneMode mode) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        EngineLog::instance().error("Scene \"" + std::string(name) +
                                    "\" cannot be loaded: it is not registered");
        return nullptr;
    }
    Builder builder = it->second; // the builder may register scenes itself
    // An additive load passes even during an unload; if a single load is emptying the list, its
    // loop unloads the newcomer too.
    if (mode == LoadSceneMode::Single && unloading_) {
        EngineLog::instance().error("Scene \"" + std::string(name) +
                                    "\" cannot be loaded while scenes are being unloaded");
        return nullptr;
    }
    // Made first so that there is always a live active scene, also for objects
    // that the callbacks of the unloaded objects create.
    auto fresh = std::make_unique<Scene>(std::string(name), nextHandle_++);
    if (mode == LoadSceneMode::Single) {
        if (Engine* engine = Engine::tryCurrent()) engine->extension<LevelClock>().markLevelLoaded();
        ++unloading_;
        // With A (active) and B loaded and C requested: A is emptied while still active, B becomes
        // active, then B goes and active_ points at C. C joins the list after the loop, which
        // would otherwise destroy it too.
        while (!scenes_.empty()) {
            Scene& s = *scenes_.front();
            destroySceneObjects(s);
            s.loaded_ = false;
            auto owned = std::move(scenes_.front());
            scenes_.erase(scenes_.begin());
            if (active_ == owned.get()) active_ = scenes_.empty() ? fresh.get() : scenes_.front().get();
            // Handlers may add or remove handlers, so the loop runs on a copy. The scene is
            // already off the list but lives in owned until they return.
            auto handlers = unloaded_;
            for (auto& h : handlers) h(*owned);
        }
        --unloading_;
    }
    scenes_.push_back(std::move(fresh));
    Scene& s = *scenes_.back();
    // An additive load restores the former active scene after building: from Menu, loading Shop
    // ends with Menu active, but from Untitled it ends with Shop.
    Scene* previous = active_;
    active_ = &s;
    if (builder)
        detail::guarded(nullptr, ("the builder of scene \"" + s.name() + "\"").c_str(), [&] { builder(s); });
    if (mode == LoadSceneMode::Additive && previous && previous->name() != kInitialScene &&
        getSceneByName(previous->name()))
        active_ = previous;
    auto handlers = loaded_;
    for (auto& h : handlers) h(s, mode);
    return &s;
}

void SceneManager::destroySceneObjects(Scene& s) {
    // Front to back, as created; roots that the callbacks add land at the end
    // and are destroyed in the same pass. Every slot before i is empty or held
    // by an object being destroyed further up the stack: callbacks only append
    // to the list or take live objects out of it.
    ++s.clearing_;
    // Callbacks may append, so the size is read each round, and slot is not used after
    // destroyObject because growth may move the storage. The index stays after a destroy; the next
    // round finds the slot empty and steps on.
    for (std::size_t i = 0; i < s.roots_.size();) {
        auto& slot = s.roots_[i];
        if (!slot) {
            ++i;
            continue;
        }
        GameObject& root = *slot;
        if (root.destroying_ || root.destroyed_) {
            // Already being destroyed further up the stack: the scene lets go
            // of it here, and it must not reach back into a freed scene.
            auto owned = std::move(slot);
            ++s.released_;
            detail::Lifecycle::setScene(root, nullptr);
            ++i;
            continue;
        }
        detail::Lifecycle::destroyObject(root); // empties its slot
    }
    // Only the outermost pass over a scene compacts; doing it in a nested one would shift roots
    // below the outer index, which would then miss them.
    if (--s.clearing_ == 0) detail::Lifecycle::compactRoots(s);
}

bool SceneManager::unloadScene(std::string_view name) {
    Scene* s = getSceneByName(name);
    return s ? unloadScene(*s) : false;
}

bool SceneManager::unloadScene(Scene& scene) {
    auto owns = [&] {
        return std::find_if(scenes_.begin(), scenes_.end(), [&](auto& p) { return p.get() == &scene; });
    };
    if (owns() == scenes_.end()) return false;
    if (unloading_) {
        EngineLog::instance().error("Scene \"" + scene.name() +
                                    "\" cannot be unloaded while scenes are being unloaded");
        return false;
    }
    ++unloading_;
    destroySceneObjects(scene);
    --unloading_;
    // Searched again because callbacks may have added scenes, and growth of the vector invalidates
    // iterators.
    auto it = owns();
    if (it == scenes_.end()) return false;
    scene.loaded_ = false;
    auto owned = std::move(*it);
    scenes_.erase(it);
    // No replacement is waiting as in a single load, so unloading the last scene makes a new empty
    // one for active_.
    if (active_ == &scene) active_ = scenes_.empty() ? &makeScene(kInitialScene) : scenes_.front().get();
    auto handlers = unloaded_;
    for (auto& h : handlers) h(*owned);
    return true;
}

bool SceneManager::setActiveScene(Scene& scene) {
    for (auto& s : scenes_)
        if (s.get() == &scene) {
            active_ = &scene;
            return true;
        }
    return false;
}

// Names need not be unique: the scene loaded first wins, also when unloading by name.
Scene* SceneManager::getSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() const {
    std::vector<Scene*> out;
    for (auto& s : scenes_) out.push_back(s.get());
    return out;
}

Scene& SceneManager::dontDestroyOnLoadScene() { return *keep_; }

void SceneManager::dontDestroyOnLoad(GameObject& obj) {
    GameObject& root = obj.transform().root().gameObject();
    if (root.isTemplate() || root.destroyed() || root.scene_ == keep_.get() || !root.scene_) return;
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    if (auto owned = detail::Lifecycle::detach(root)) detail::Lifecycle::addRoot(*keep_, std::move(owned));
    detail::Lifecycle::setScene(root, keep_.get());
}

void SceneManager::addSceneLoaded(LoadedHandler h) { loaded_.push_back(std::move(h)); }
void SceneManager::removeSceneLoaded(const LoadedHandler& h) {
    // Takes out the first match only, so a handler added twice must be removed twice.
    for (auto it = loaded_.begin(); it != loaded_.end(); ++it)
        if (*it == h) {
            loaded_.erase(it);
            return;
        }
}
void SceneManager::addSceneUnloaded(UnloadedHandler h) { unloaded_.push_back(std::move(h)); }
void SceneManager::removeSceneUnloaded(const UnloadedHandler& h) {
    for (auto it = unloaded_.begin(); it != unloaded_.end(); ++it)
        if (*it == h) {
            unloaded_.erase(it);
            return;
        }
}

void SceneManager::destroyAll() {
    // Callbacks of the dying objects may create objects and scenes; pass
    // again until nothing is left.
    ++unloading_;
    for (bool any = true; any;) {
        any = false;
        // Goes by index, since callbacks may append scenes. A dying kept object may create one in
        // a scene already passed; the next round catches it.
        for (std::size_t i = 0; i < scenes_.size(); ++i)
            if (scenes_[i]->rootCount() > 0) {
                destroySceneObjects(*scenes_[i]);
                any = true;
            }
        if (keep_->rootCount() > 0) {
            destroySceneObjects(*keep_);
            any = true;
        }
    }
    --unloading_;
    // The scenes go without a call to the unloaded handlers, and active_ needs a new target at
    // once.
    scenes_.clear();
    active_ = &makeScene(kInitialScene);
}

} // namespace zq
