#pragma once
// The engine's own machinery behind the public headers; not for other modules.
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace zq::detail {

// One log line for an exception that a callback, routine or system threw.
void logCallbackException(const Component* c, const char* callback, const char* what);

// Calls fn, and logs (instead of passing on) what it throws.
template <class F>
void guarded(const Component* c, const char* callback, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        logCallbackException(c, callback, e.what());
    } catch (...) {
        logCallbackException(c, callback, "unknown exception");
    }
}

// The per-frame lists: components waiting for start(), and the running
// components that override update, lateUpdate or fixedUpdate.
class ComponentRegistry {
public:
    enum List { UpdateList = 0, LateUpdateList = 1, FixedUpdateList = 2 };

    void queueStart(Component& c);
    // Lets go of a destroyed component's place in the start queue, so that
    // its memory goes with the component instead of with the queue.
    void forgetStart(Component& c);
    // Enters the lists of the hooks it overrides (live and started only).
    void join(Component& c);
    void leave(Component& c);
    void runStarts();
    void run(List list);
    std::size_t size(List list) const { return lists_[list].size(); }

    // A pass calls its components through plain pointers: what a destroy
    // releases while one runs is kept here until the outermost pass ends,
    // instead of pinning every component it calls with an atomic count.
    bool passing() const { return passes_ > 0; }
    void retire(std::shared_ptr<Object> o) { retired_.push_back(std::move(o)); }

private:
    void compact(List list);
    struct PendingStart {
        std::weak_ptr<Component> ref;
        const Component* raw; // to tell the entry's component without locking
    };
    std::vector<PendingStart> pendingStarts_;
    std::vector<Component*> lists_[3];
    bool dirty_[3] = {false, false, false};
    int iterating_[3] = {0, 0, 0};
    int passes_ = 0;
    std::vector<std::shared_ptr<Object>> retired_;
};

struct RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    Routine::Handle top{};
    std::coroutine_handle<> leaf{};
    Wait::Kind kind = Wait::Kind::NextFrame;
    double until = 0;
    std::function<bool()> predicate;
    std::shared_ptr<AsyncOperation> operation;
    std::int64_t sinceFrame = 0;
    std::uint64_t sinceEndEpoch = 0;
    bool waiting = false;
    bool running = false;
    bool stopRequested = false;
    bool dead = false;
};

class RoutineRunner {
public:
    ~RoutineRunner();
    RoutineHandle start(Component& owner, Routine r);
    void stop(std::uint64_t id);
    void stopAll(Component& owner);
    bool isRunning(std::uint64_t id) const;
    void suspend(RoutineState& s, std::coroutine_handle<> h, Wait& w);
    void runRoutinePhase();
    void runEndOfFramePhase();
    // Ends every routine (engine shut-down).
    void clear();
    std::size_t count() const { return byId_.size(); }

private:
    void resume(RoutineState& s);
    void finish(RoutineState& s);
    void compact();
    bool ready(RoutineState& s, std::int64_t frame, double now, double real);

    std::vector<std::unique_ptr<RoutineState>> list_;
    std::unordered_map<std::uint64_t, RoutineState*> byId_;
    std::uint64_t nextId_ = 1;
    std::uint64_t endEpoch_ = 0;
    int iterating_ = 0;
    std::size_t deadCount_ = 0;
};

// The lists Lifecycle::destroyObject works in, kept between calls so that
// destroying many objects does not allocate them anew for each.
struct DestroyScratch {
    std::vector<std::shared_ptr<GameObject>> all, batch, arrived;
    std::vector<std::shared_ptr<Component>> comps;
    void clear();
};

class DestroyQueue {
public:
    void push(Ref<GameObject> g) { items_.emplace_back(std::move(g)); }
    void push(Ref<Component> c) { items_.emplace_back(std::move(c)); }
    void run();
    void clear() { items_.clear(); }
    std::size_t size() const { return items_.size(); }

    // One set of scratch lists per nesting level of destroyObject (the
    // callbacks of dying objects may destroy others).
    DestroyScratch& takeScratch();
    void returnScratch();

private:
    std::vector<std::variant<Ref<GameObject>, Ref<Component>>> items_;
    std::vector<std::unique_ptr<DestroyScratch>> scratch_;
    std::size_t scratchInUse_ = 0;
};

// Activation, deactivation and destruction rules, in one place.
struct Lifecycle {
    // awake() if it has not run, then onEnable() when enabled and active.
    static void activate(Component& c);
    static void deactivate(Component& c);
    // The object and its children that are active in the hierarchy now.
    static void activateTree(GameObject& g);
    // Deactivates the components and stops the routines of the object and
    // its children that were active.
    static void deactivateTree(GameObject& g);
    static void setScene(GameObject& g, Scene* s);
    static void collect(GameObject& g, bool onlyActiveSelf, std::vector<std::shared_ptr<GameObject>>& out);
    static std::shared_ptr<GameObject> newObject(std::string name);
    // Records each copy in copies when given.
    static std::shared_ptr<GameObject> cloneTree(const GameObject& src, ObjectRemap* copies = nullptr);
    // Points the references of the copy's components (children too) at the copies.
    static void remapTree(GameObject& copy, const ObjectRemap& copies);
    static GameObject& instantiate(const GameObject& original, Transform* parent, bool worldPositionStays);
    // The container that owns g: its parent's children or its scene's roots.
    static std::vector<std::shared_ptr<GameObject>>* owner(GameObject& g);
    // Takes g out of that container and gives its owning reference (null when
    // it is in none).
    static std::shared_ptr<GameObject> detach(GameObject& g);
    // Appends g to the scene's roots.
    static void addRoot(Scene& s, std::shared_ptr<GameObject> g);
    // Drops the scene's empty root slots, order kept (not while it is
    // destroying all its objects), and tells each root its slot.
    static void compactRoots(Scene& s);
    static void renumberRoots(Scene& s);
    // owner(g), with a root's list compacted first: sibling indices count
    // the live roots only.
    static std::vector<std::shared_ptr<GameObject>>* siblings(GameObject& g);
    static void destroyObject(GameObject& g);
    static void destroyComponent(Component& c);
};

} // namespace zq::detail
