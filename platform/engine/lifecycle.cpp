/*
 * Wakes, switches on and off, copies and ends game objects and their components, and empties the
 * queue of deferred destructions. The tree-wide steps first gather the objects into a list of
 * owning pointers and then call activate or deactivate on each component, because the callbacks
 * run in between may reshape the tree. destroyObject builds on the same steps, marking objects
 * with destroying_ before their callbacks and destroyed_ after them. A scene's root list may hold
 * empty slots, counted in released_, and detach, siblings and compactRoots keep list and count in
 * step.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/internal.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace zq::detail {

// May be called again at any point: awoken_ lets awake() run once, and live_ keeps onEnable() from
// repeating while the component is on.
void Lifecycle::activate(Component& c) {
    // Nothing wakes up on an object that is being destroyed: what would wake
    // now would miss its ending.
    if (c.gameObject_ && c.gameObject_->destroying_) return;
    // The callbacks may drop the last other owner of c, whose fields are still read after them.
    auto keep = c.shared_from_this();
    if (!c.awoken_) {
        // Set before the call, so that an awake() that leads back here does not run a second time.
        c.awoken_ = true;
        if (c.hooks_ & kHookAwake) guarded(&c, "awake", [&] { c.awake(); });
    }
    // Tested after awake(), which may have disabled or destroyed the component. A disabled
    // component thus gets its awake() here but no onEnable() yet.
    if (c.live_ || c.destroyed_ || !c.enabled_ || !c.gameObject_ || !c.gameObject_->activeInHierarchy())
        return;
    // Set before onEnable(), so that switching the component off from inside it finds a live
    // component to undo.
    c.live_ = true;
    if (c.hooks_ & kHookOnEnable) guarded(&c, "onEnable", [&] { c.onEnable(); });
    if (!c.live_ || c.destroyed_) return; // onEnable switched it off again
    auto& reg = Engine::current().registry();
    // A component switched on again goes straight back to the update lists; one that has not had
    // its start() waits in the queue first.
    if (c.started_) reg.join(c);
    else reg.queueStart(c);
}

void Lifecycle::deactivate(Component& c) {
    if (!c.live_) return;
    auto keep = c.shared_from_this();
    // Cleared before onDisable(), so that a nested call returns at the top and the callback runs
    // once per switching off.
    c.live_ = false;
    Engine::current().registry().leave(c);
    if (c.hooks_ & kHookOnDisable) guarded(&c, "onDisable", [&] { c.onDisable(); });
}

// Adds parents before their children. With onlyActiveSelf, an object whose own flag is off is left
// out with everything below it, even children whose own flags are on.
void Lifecycle::collect(GameObject& g, bool onlyActiveSelf, std::vector<std::shared_ptr<GameObject>>& out) {
    if (onlyActiveSelf && !g.activeSelf_) return;
    out.push_back(std::static_pointer_cast<GameObject>(g.shared_from_this()));
    for (auto& child : g.transform_->children_) collect(*child, onlyActiveSelf, out);
}

void Lifecycle::activateTree(GameObject& g) {
    std::vector<std::shared_ptr<GameObject>> objs;
    collect(g, true, objs);
    for (auto& o : objs) {
        // Checked anew for each object, since the callbacks of an earlier one may have destroyed
        // or switched off this one after it was gathered.
        if (o->destroyed_ || !o->activeInHierarchy()) continue;
        // Iterates over a copy, because awake() and onEnable() may add or remove components, which
        // would invalidate iterators into the real list.
        auto comps = o->components_;
        for (auto& c : comps)
            if (!c->destroyed_ && c->gameObject_ == o.get() && o->activeInHierarchy()) activate(*c);
    }
}

void Lifecycle::deactivateTree(GameObject& g) {
    std::vector<std::shared_ptr<GameObject>> objs;
    collect(g, true, objs);
    for (auto& o : objs) {
        auto comps = o->components_;
        for (auto& c : comps) {
            // A callback may have brought the object back (or moved it under
            // an active parent); then its remaining components stay running.
            if (c->gameObject_ != o.get() || o->activeInHierarchy()) continue;
            deactivate(*c);
            // Leaving the hierarchy's active part ends the object's routines;
            // disabling one component alone does not.
            c->stopAllRoutines();
        }
    }
}

// Changes only the scene pointers, down through inactive children too; the scene's root list is
// left to the caller.
void Lifecycle::setScene(GameObject& g, Scene* s) {
    g.scene_ = s;
    for (auto& child : g.transform_->children_) setScene(*child, s);
}

// The new object has neither parent nor scene, so the returned pointer is its only owner. Its
// Transform always takes slot 0 of the components, counts as awake and has no hooks, so no
// callback is made on it.
std::shared_ptr<GameObject> Lifecycle::newObject(std::string name) {
    auto g = std::make_shared<GameObject>(GameObject::Key{}, std::move(name));
    auto t = std::make_shared<Transform>();
    t->hooks_ = 0;
    t->gameObject_ = g.get();
    static ComponentCasts& transformCasts = ComponentCasts::of(typeid(Transform));
    t->casts_ = &transformCasts;
    t->awoken_ = true;
    g->transform_ = t.get();
    g->components_.push_back(std::move(t));
    return g;
}

// Copies the data without waking anything: the result has no parent or scene, and no activate call
// is made here even when activeSelf_ is copied as true.
std::shared_ptr<GameObject> Lifecycle::cloneTree(const GameObject& src, ObjectRemap* copies) {
    auto g = newObject(src.name_);
    if (copies) {
        copies->add(src, *g);
        copies->add(*src.transform_, *g->transform_);
    }
    g->tag_ = src.tag_;
    g->layer_ = src.layer_;
    g->activeSelf_ = src.activeSelf_;
    const Transform& st = *src.transform_;
    Transform& t = *g->transform_;
    t.localPosition_ = st.localPosition_;
    t.localRotation_ = st.localRotation_;
    t.localScale_ = st.localScale_;
    // Slot 0 is the Transform, which newObject already made and whose values were copied above.
    for (std::size_t i = 1; i < src.components_.size(); ++i) {
        const Component& sc = *src.components_[i];
        if (sc.destroyed_) continue;
        std::shared_ptr<Component> c;
        // A clone() that throws is logged and leaves c null, so it takes the same path as one that
        // returns null.
        guarded(&sc, "clone", [&] { c = sc.clone(); });
        if (!c) {
            EngineLog::instance().warning(std::string(sc.typeName()) + " on \"" + src.name_ +
                                          "\" cannot be copied; the copy goes without it");
            continue;
        }
        c->hooks_ = sc.hooks_;
        c->cloner_ = sc.cloner_;
        c->enabled_ = sc.enabled_;
        c->gameObject_ = g.get();
        c->casts_ = sc.casts_;
        c->bindCasts();
        if (copies) copies->add(sc, *c);
        g->components_.push_back(std::move(c));
    }
    for (auto& child : st.children_) {
        auto cc = cloneTree(*child, copies);
        cc->transform_->parent_ = &t;
        t.children_.push_back(std::move(cc));
    }
    return g;
}

std::vector<std::shared_ptr<GameObject>>* Lifecycle::owner(GameObject& g) {
    // The parent has to be asked first: setScene gives children a scene pointer as well, though
    // they are not in the scene's roots.
    if (auto* p = g.transform_->parent_) return &p->children_;
    if (g.scene_) return &g.scene_->roots_;
    return nullptr;
}

std::vector<std::shared_ptr<GameObject>>* Lifecycle::siblings(GameObject& g) {
    if (!g.transform_->parent_ && g.scene_ && g.scene_->released_ && !g.scene_->clearing_)
        compactRoots(*g.scene_);
    return owner(g);
}

void Lifecycle::addRoot(Scene& s, std::shared_ptr<GameObject> g) {
    // Taken before the push: with three slots in the list, empty ones included, the new root gets
    // slot 3.
    g->rootSlot_ = s.roots_.size();
    s.roots_.push_back(std::move(g));
}

void Lifecycle::renumberRoots(Scene& s) {
    for (std::size_t i = 0; i < s.roots_.size(); ++i)
        if (s.roots_[i]) s.roots_[i]->rootSlot_ = i;
}

// For example, roots {A, empty, C} with released_ 1 become {A, C}, and C's slot goes from 2 to 1.
void Lifecycle::compactRoots(Scene& s) {
    if (s.released_) {
        std::erase(s.roots_, nullptr);
        s.released_ = 0;
    }
    renumberRoots(s);
}

std::shared_ptr<GameObject> Lifecycle::detach(GameObject& g) {
    std::shared_ptr<GameObject> owned;
    auto* v = owner(g);
    if (!v) return owned;
    if (Scene* s = g.transform_->parent_ ? nullptr : g.scene_) {
        // A root's slot is emptied in place; see Scene::roots_.
        auto& roots = s->roots_;
        std::size_t i = g.rootSlot_;
        // The remembered slot is only a shortcut. If it does not hold g, the whole list is
        // searched, and an object found nowhere gives null.
        if (i >= roots.size() || roots[i].get() != &g)
            for (i = 0; i < roots.size() && roots[i].get() != &g; ++i) {
            }
        if (i == roots.size()) return owned;
        owned = std::move(roots[i]);
        ++s->released_;
        // While the scene is clearing, the list keeps its length and its slots stay where they
        // are.
        if (!s->clearing_) {
            while (!roots.empty() && !roots.back()) {
                roots.pop_back();
                --s->released_;
            }
            // Compacting waits until more than half the slots are empty, which spreads its cost
            // over many removals. With five roots, emptying slots 1 and 2 changes nothing further
            // (4 is not above 5); emptying slot 3 as well gives 6 > 5, and the two remaining roots
            // close up.
            if (s->released_ * 2 > roots.size()) compactRoots(*s);
        }
        return owned;
    }
    // A parent's children are erased at once with their order kept, so this list has no empty
    // slots to skip.
    for (auto it = v->begin(); it != v->end(); ++it)
        if (it->get() == &g) {
            owned = std::move(*it);
            v->erase(it);
            break;
        }
    return owned;
}

namespace {

// The scratch lists of one destroyObject call: the engine's, one set per
// nesting level, or the call's own when no engine is live.
class ScratchLease {
public:
    ScratchLease() : queue_(Engine::tryCurrent() ? &Engine::current().destroyQueue() : nullptr) {
        if (queue_) lists_ = &queue_->takeScratch();
        else lists_ = &own_;
    }
    ~ScratchLease() {
        if (queue_) queue_->returnScratch();
    }
    // lists_ may point at this object's own own_, so a copy would refer to the lists of another
    // lease.
    ScratchLease(const ScratchLease&) = delete;
    ScratchLease& operator=(const ScratchLease&) = delete;
    DestroyScratch* operator->() const { return lists_; }

private:
    DestroyQueue* queue_;
    DestroyScratch own_;
    DestroyScratch* lists_;
};

} // namespace

void DestroyScratch::clear() {
    // Kept for the next call unless one huge teardown made them large.
    constexpr std::size_t kKeep = 1 << 14;
    // clear() releases the owning pointers but keeps the capacity. A list that held 20000 entries
    // is above the limit of 16384 and is asked to shrink; one with room for 500 keeps it.
    auto reset = [](auto& v) {
        v.clear();
        if (v.capacity() > kKeep) v.shrink_to_fit();
    };
    reset(all);
    reset(batch);
    reset(arrived);
    reset(comps);
}

// Works as a stack: the outermost call gets set 0, a destroy nested in its callbacks set 1. The
// sets sit behind unique_ptr, so growing scratch_ does not move one that an outer call is using.
DestroyScratch& DestroyQueue::takeScratch() {
    if (scratchInUse_ == scratch_.size()) scratch_.push_back(std::make_unique<DestroyScratch>());
    return *scratch_[scratchInUse_++];
}

void DestroyQueue::returnScratch() { scratch_[--scratchInUse_]->clear(); }

// Goes in stages: the callbacks, pass by pass, until no new objects turn up; then the destroyed
// marks; then letting go of the owners; and last clearing the back pointers. A nested call on an
// object already being destroyed returns at once.
void Lifecycle::destroyObject(GameObject& g) {
    if (g.destroyed_ || g.destroying_) return;
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    auto keep = std::static_pointer_cast<GameObject>(g.shared_from_this());
    // The callbacks below may create objects under the dying ones or move
    // them in from elsewhere; those are ended with them, pass by pass, so
    // that nothing that woke up is freed without its ending.
    ScratchLease scratch;
    auto& all = scratch->all;
    auto& batch = scratch->batch;
    auto& arrived = scratch->arrived;
    // A copy of each object's components, as callbacks may change the list.
    auto& comps = scratch->comps;
    collect(g, false, batch);
    while (!batch.empty()) {
        // The whole batch is marked before any callback runs, so that activate refuses every
        // object in it.
        for (auto& o : batch) o->destroying_ = true;
        for (auto& o : batch) {
            comps.assign(o->components_.begin(), o->components_.end());
            for (auto& c : comps) {
                if (c->gameObject_ != o.get()) continue;
                deactivate(*c);
                c->stopAllRoutines();
            }
            comps.clear();
        }
        for (auto& o : batch) {
            comps.assign(o->components_.begin(), o->components_.end());
            for (auto& c : comps) {
                c->stopAllRoutines();
                // Only a component that has had its awake() gets onDestroy(). By now the
                // deactivation round has gone over the whole batch.
                if (c->awoken_ && !c->destroyed_ && c->gameObject_ == o.get() && (c->hooks_ & kHookOnDestroy))
                    guarded(c.get(), "onDestroy", [&] { c->onDestroy(); });
            }
            comps.clear();
        }
        all.insert(all.end(), batch.begin(), batch.end());
        batch.clear();
        arrived.clear();
        // Looks under all objects ended so far, not just the last batch, as a callback may attach
        // a newcomer to any of them.
        for (auto& o : all)
            for (auto& child : o->transform_->children_)
                if (!child->destroying_) collect(*child, false, arrived);
        for (auto& o : arrived)
            if (!o->destroying_) batch.push_back(o);
    }
    for (auto& o : all) {
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            c->stopAllRoutines(); // any that onDestroy started
            // A component still live at this point is switched off without onDisable(), as the
            // rounds of callbacks are over.
            if (c->live_) {
                c->live_ = false;
                Engine::current().registry().leave(*c);
            }
            if (c->startQueued_)
                if (Engine* e = Engine::tryCurrent()) e->registry().forgetStart(*c);
            c->destroyed_ = true;
        }
    }
    // Release the owning references: of the object itself and of any dying
    // object that a callback moved out from under a dying parent.
    for (auto& o : all) {
        Transform* p = o->transform_->parent_;
        bool underDying = p && p->gameObject_ && p->gameObject_->destroying_;
        // A child still under a dying parent stays in that parent's list and goes with it. If a
        // callback moved it under a living object, it is taken out of that one's children. The
        // pointer detach returns can be dropped, since all still holds the object.
        if (o.get() == &g || !underDying) detach(*o);
    }
    // Only after every detach, which needs parent_ to find the list that owns an object.
    for (auto& o : all) {
        o->transform_->parent_ = nullptr;
        for (auto& c : o->components_) c->gameObject_ = nullptr;
    }
    // Again once they are gone: what the callbacks looked up by the
    // structure version may still hold them.
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    // An update pass under way may still call one of them (see ComponentRegistry::retire).
    if (Engine* e = Engine::tryCurrent(); e && e->registry().passing())
        for (auto& o : all) e->registry().retire(o);
}

void Lifecycle::destroyComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.gameObject_) return;
    // Other code here, such as collect, uses transform_ without a null test, so an object must
    // keep its Transform for life.
    if (dynamic_cast<Transform*>(&c)) {
        EngineLog::instance().error("A Transform cannot be destroyed on its own; destroy its GameObject (\"" +
                                    c.gameObject_->name() + "\")");
        return;
    }
    // Erasing c from its object's list below may drop its last other owner, while c is still used
    // afterwards.
    auto keep = std::static_pointer_cast<Component>(c.shared_from_this());
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    deactivate(c);
    c.stopAllRoutines();
    if (c.awoken_ && (c.hooks_ & kHookOnDestroy)) guarded(&c, "onDestroy", [&] { c.onDestroy(); });
    // Once more, for routines that onDestroy() started.
    c.stopAllRoutines();
    if (c.startQueued_)
        if (Engine* e = Engine::tryCurrent()) e->registry().forgetStart(c);
    c.destroyed_ = true;
    // Read again after the callbacks, which may have cleared it by destroying the whole object.
    if (GameObject* g = c.gameObject_) {
        auto& v = g->components_;
        for (auto it = v.begin(); it != v.end(); ++it)
            if (it->get() == &c) {
                v.erase(it);
                break;
            }
    }
    c.gameObject_ = nullptr;
    // Again once it is gone: what onDestroy looked up by the structure
    // version may still hold it.
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    if (Engine* e = Engine::tryCurrent(); e && e->registry().passing()) e->registry().retire(std::move(keep));
}

void DestroyQueue::run() {
    while (!items_.empty()) {
        // The items are moved out first, because callbacks may push more while the batch is
        // walked. Those are handled in the next round of the same run, which ends once a round
        // queues nothing. An item whose target is already gone is skipped.
        auto batch = std::move(items_);
        items_.clear();
        for (auto& item : batch) {
            if (auto* g = std::get_if<Ref<GameObject>>(&item)) {
                if (auto* p = g->get()) Lifecycle::destroyObject(*p);
            } else if (auto* p = std::get<Ref<Component>>(item).get()) {
                Lifecycle::destroyComponent(*p);
            }
        }
    }
}

} // namespace zq::detail
