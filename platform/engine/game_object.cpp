/*
 * Builds, finds, switches, copies and destroys the objects of the scene tree. Ownership runs
 * downwards: a scene's root list or a parent Transform's children_ holds the shared pointer, while
 * parent_ and scene_ are plain back pointers set alongside it. Whether an object is active is
 * worked out by walking up the parents, so code that flips a flag or links an object asks
 * activeInHierarchy() and then leaves the callbacks to Lifecycle. destroy() queues a Ref for
 * later, while destroyImmediate() acts within the call.
 */
#include "platform/engine/game_object.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/internal.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

namespace zq {

using detail::Lifecycle;

GameObject::GameObject(Key, std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::create(std::string name, Transform* parent) {
    auto g = Lifecycle::newObject(std::move(name));
    // Taken before the move below, which leaves g empty; the object itself stays where it is.
    GameObject& ref = *g;
    if (parent) {
        g->transform_->parent_ = parent;
        // A template's scene_ is null, so a child created under one has no scene either and stays
        // inactive in the hierarchy.
        g->scene_ = parent->gameObject().scene_;
        parent->children_.push_back(std::move(g));
    } else {
        Scene& s = Engine::current().scenes().activeScene();
        g->scene_ = &s;
        Lifecycle::addRoot(s, std::move(g));
    }
    return ref;
}

std::shared_ptr<GameObject> GameObject::createTemplate(std::string name) {
    auto g = Lifecycle::newObject(std::move(name));
    g->template_ = true;
    return g;
}

const GameObject* GameObject::parentObject() const {
    auto* p = transform_->parent_;
    return p ? p->gameObject_ : nullptr;
}

// One inactive or destroyed object on the way up is enough for false. After the loop g is the
// root, whose template_ and scene_ answer for the whole tree, since createTemplate() marks just
// the root.
bool GameObject::activeInHierarchy() const {
    const GameObject* g = this;
    for (;;) {
        if (!g->activeSelf_ || g->destroyed_) return false;
        const GameObject* p = g->parentObject();
        if (!p) break;
        g = p;
    }
    return !g->template_ && g->scene_ != nullptr;
}

bool GameObject::isTemplate() const {
    const GameObject* g = this;
    while (const GameObject* p = g->parentObject()) g = p;
    return g->template_;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on || destroyed_) return;
    // Under an inactive parent both answers are false: the flag changes, no callback runs, and the
    // new value counts once the parent is activated.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    bool now = activeInHierarchy();
    if (was == now) return;
    if (now) Lifecycle::activateTree(*this);
    else {
        // The walk follows activeSelf, so look at the subtree as it was.
        activeSelf_ = true;
        // The shared pointers keep the objects alive while onDisable callbacks run, even if one of
        // them destroys part of the subtree.
        std::vector<std::shared_ptr<GameObject>> objs;
        Lifecycle::collect(*this, true, objs);
        activeSelf_ = false;
        for (auto& o : objs) {
            // A copy, because a callback may add or remove components and so invalidate iteration
            // over the live list.
            auto comps = o->components_;
            for (auto& c : comps) {
                // An onDisable that activated the object again wins.
                if (c->gameObject_ != o.get() || o->activeInHierarchy()) continue;
                Lifecycle::deactivate(*c);
                c->stopAllRoutines();
            }
        }
    }
}

Transform& GameObject::transform() const { return *transform_; }
Scene* GameObject::scene() const { return scene_; }

// The order matters because activate() can run user callbacks: by then the component knows its
// object and is in components_, so getComponent() finds it from inside its own awake().
void GameObject::attach(std::shared_ptr<Component> c) {
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.bindCasts();
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    components_.push_back(std::move(c));
    if (!destroyed_ && activeInHierarchy()) Lifecycle::activate(ref);
}

Component& GameObject::addComponent(std::shared_ptr<Component> c, HookMask hooks) {
    // Set before attach(), which may activate the component at once.
    c->hooks_ = hooks;
    Component& ref = *c;
    attach(std::move(c));
    return ref;
}

// Returns true as soon as fn does, which ends the walk at the outer levels too. fn must not change
// the child list being iterated.
bool GameObject::visitChildren(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const {
    for (auto& child : transform_->children_) {
        if (!includeInactive && !child->activeSelf_) continue;
        if (fn(*child)) return true;
    }
    return false;
}

namespace {
// Empty pieces are kept, so "a//b" gives "a", "", "b" and find() can reject it. There is at least
// one part, and the parts are views into the caller's text.
std::vector<std::string_view> splitPath(std::string_view p) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        auto pos = p.find('/', start);
        parts.push_back(
            p.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return parts;
}

// Follows the remaining names through active children.
GameObject* descendActive(GameObject& from, const std::vector<std::string_view>& parts, std::size_t i) {
    if (i == parts.size()) return &from;
    Transform& t = from.transform();
    for (std::size_t k = 0; k < t.childCount(); ++k) {
        GameObject& c = t.getChild(k).gameObject();
        if (!c.activeSelf() || c.name() != parts[i]) continue;
        if (auto* r = descendActive(c, parts, i + 1)) return r;
    }
    return nullptr;
}

// An inactive object hides its whole subtree. A partial match still lets the search go deeper:
// with a/a/b in the scene, "a/b" fails at the outer "a" and succeeds at the inner one.
GameObject* searchActive(GameObject& g, const std::vector<std::string_view>& parts) {
    if (!g.activeSelf()) return nullptr;
    if (g.name() == parts[0])
        if (auto* r = descendActive(g, parts, 1)) return r;
    Transform& t = g.transform();
    for (std::size_t k = 0; k < t.childCount(); ++k)
        if (auto* r = searchActive(t.getChild(k).gameObject(), parts)) return r;
    return nullptr;
}
} // namespace

GameObject* GameObject::find(std::string_view path) {
    if (path.empty()) return nullptr;
    bool anchored = path.front() == '/';
    if (anchored) path.remove_prefix(1);
    auto parts = splitPath(path);
    // Rejects "/", "a/" and "a//b" before any scene is walked.
    for (auto p : parts)
        if (p.empty()) return nullptr;
    auto& sm = Engine::current().scenes();
    std::vector<Scene*> scenes = sm.loadedScenes();
    // Searched last, so a match in a loaded scene wins over one here.
    scenes.push_back(&sm.dontDestroyOnLoadScene());
    for (Scene* s : scenes)
        for (GameObject* root : s->rootGameObjects()) {
            if (anchored) {
                if (root->activeSelf() && root->name() == parts[0])
                    if (auto* r = descendActive(*root, parts, 1)) return r;
            } else if (auto* r = searchActive(*root, parts)) {
                return r;
            }
        }
    return nullptr;
}

GameObject& instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    return Lifecycle::instantiate(original, parent, worldPositionStays);
}

// Runs once the whole tree is cloned, so a reference to an object later in the tree already has
// its copy in the map.
void Lifecycle::remapTree(GameObject& g, const ObjectRemap& copies) {
    for (std::size_t i = 0; i < g.componentCount(); ++i) {
        Component& c = g.componentAt(i);
        detail::guarded(&c, "remapReferences", [&] { c.remapReferences(copies); });
    }
    for (std::size_t i = 0; i < g.transform().childCount(); ++i)
        remapTree(g.transform().getChild(i).gameObject(), copies);
}

GameObject& Lifecycle::instantiate(const GameObject& original, Transform* parent, bool worldPositionStays) {
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    ObjectRemap copies;
    auto copy = Lifecycle::cloneTree(original, &copies);
    remapTree(*copy, copies);
    // Just the top object is renamed here, not its children.
    copy->name_ = original.name() + "(Clone)";
    GameObject& ref = *copy;
    Scene* scene;
    if (parent) {
        scene = parent->gameObject().scene();
        copy->transform_->parent_ = parent;
        parent->children_.push_back(std::move(copy));
    } else {
        scene = &Engine::current().scenes().activeScene();
        Lifecycle::addRoot(*scene, std::move(copy));
    }
    // Linking, scene and world pose are settled before activation, so awake() and onEnable() see
    // the copy in its final place. Under a template the scene is null and nothing is activated.
    Lifecycle::setScene(ref, scene);
    // Done after parenting, because a world pose is reached relative to the parent. Scale is not
    // adjusted.
    if (worldPositionStays) {
        ref.transform().setPosition(original.transform().position());
        ref.transform().setRotation(original.transform().rotation());
    }
    if (ref.activeInHierarchy()) Lifecycle::activateTree(ref);
    return ref;
}

void destroy(GameObject& obj) {
    if (obj.destroyed()) return;
    Engine::current().destroyQueue().push(Ref<GameObject>(obj));
}
void destroy(Component& c) {
    if (c.destroyed()) return;
    Engine::current().destroyQueue().push(Ref<Component>(c));
}
void destroy(Object& obj) {
    // The casts select the typed overloads, so this does not call itself; an Object of another
    // kind is ignored.
    if (auto* g = dynamic_cast<GameObject*>(&obj)) destroy(*g);
    else if (auto* c = dynamic_cast<Component*>(&obj)) destroy(*c);
}
void destroyImmediate(GameObject& obj) { Lifecycle::destroyObject(obj); }
void destroyImmediate(Component& c) { Lifecycle::destroyComponent(c); }
void destroyImmediate(Object& obj) {
    if (auto* g = dynamic_cast<GameObject*>(&obj)) destroyImmediate(*g);
    else if (auto* c = dynamic_cast<Component*>(&obj)) destroyImmediate(*c);
}

} // namespace zq
