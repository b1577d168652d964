#pragma once
#include "platform/base/object.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace zq {

class Scene;
class Transform;
namespace detail {
struct Lifecycle;
}

// A scene object: a name, active flags, layer, tag, a Transform and the
// components added to it. Objects in a scene are owned by the scene graph
// (a scene owns its roots, a Transform its children); hold Ref<GameObject>.
// Objects made with createTemplate() are owned by their caller, belong to no
// scene and never run callbacks: they are templates for instantiate().
class GameObject final : public Object {
    struct Key {};

public:
    GameObject(Key, std::string name);
    ~GameObject() override;

    // A new active object at the root of the active scene, or under parent
    // (then in the parent's scene; a template's child when parent is one).
    static GameObject& create(std::string name = "GameObject", Transform* parent = nullptr);
    static std::shared_ptr<GameObject> createTemplate(std::string name);
    // The first active object over the loaded scenes (in load order, roots in
    // order, depth first) whose name is nameOrPath; a path "a/b/c" names an
    // object "a" anywhere and then children by name; "/a/b" starts at a root.
    static GameObject* find(std::string_view nameOrPath);

    const std::string& name() const override { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const char* typeName() const override { return "GameObject"; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool on);

    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    Transform& transform() const;
    // The scene the object belongs to; null for templates.
    Scene* scene() const;
    bool isTemplate() const;

    // Adds a component. Its creation work runs inside the call: awake(), then
    // onEnable() when it is enabled, both only when the object is active in
    // the hierarchy (otherwise when it first becomes active).
    template <class T, class... A>
    T& addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from zq::Component");
        static_assert(!std::is_same_v<T, Transform>, "every object already has its Transform");
        auto c = std::make_shared<T>(std::forward<A>(args)...);
        Component& base = *c;
        base.hooks_ = detail::hooksOf<T>();
        static detail::ComponentCasts& casts = detail::ComponentCasts::of(typeid(T));
        base.casts_ = &casts;
        if constexpr (std::is_copy_constructible_v<T>)
            base.cloner_ = [](const Component& src) -> std::shared_ptr<Component> {
                return std::make_shared<T>(static_cast<const T&>(src));
            };
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // For components made elsewhere (the script layer): every hook counts as
    // overridden; copies come from clone().
    Component& addComponent(std::shared_ptr<Component> c, HookMask hooks = kAllHooks);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = c->template as<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroyed())
                if (auto* t = c->template as<T>()) out.push_back(t);
        return out;
    }
    // This object first, then its children depth first; inactive objects only
    // when includeInactive.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visitSelfAndChildren(includeInactive, [&](const GameObject& g) {
            found = g.getComponent<T>();
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visitSelfAndChildren(includeInactive, [&](const GameObject& g) {
            for (auto* t : g.getComponents<T>()) out.push_back(t);
            return false;
        });
        return out;
    }
    // This object first, then its parents up to the root.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const {
        for (const GameObject* g = this; g; g = g->parentObject())
            if (includeInactive || g->activeInHierarchy())
                if (auto* t = g->getComponent<T>()) return t;
        return nullptr;
    }

    std::size_t componentCount() const { return components_.size(); }
    Component& componentAt(std::size_t i) const { return *components_[i]; }

private:
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    friend class Engine;
    friend struct detail::Lifecycle;

    void attach(std::shared_ptr<Component> c);
    const GameObject* parentObject() const;
    // Stops when fn returns true.
    template <class F>
    bool visitSelfAndChildren(bool includeInactive, F&& fn) const;
    bool visitChildren(bool includeInactive, const std::function<bool(const GameObject&)>& fn) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool template_ = false;
    Scene* scene_ = nullptr;
    // While it is a root: its slot in the scene's list (checked before use).
    std::size_t rootSlot_ = 0;
    Transform* transform_ = nullptr;
    // [0] is the Transform.
    std::vector<std::shared_ptr<Component>> components_;
};

template <class F>
bool GameObject::visitSelfAndChildren(bool includeInactive, F&& fn) const {
    if (!includeInactive && !activeInHierarchy()) return false;
    if (fn(*this)) return true;
    return visitChildren(includeInactive,
                         [&](const GameObject& g) { return g.visitSelfAndChildren(includeInactive, fn); });
}

// A deep copy of original (children and components copied, independent of
// it), named original's name + "(Clone)", placed under parent or at the root
// of the active scene; its callbacks run as for objects created there.
// References among the original's objects and components are pointed at
// their copies (Component::remapReferences); others are kept as they are.
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr,
                        bool worldPositionStays = false);

// Destroys at the Destroys phase of the current frame (of the next frame when
// called outside one); the object works normally until then.
void destroy(GameObject& obj);
void destroy(Component& c);
void destroy(Object& obj);
// Destroys now: onDisable() then onDestroy() (the object's and its children's
// components), routines stopped, Refs read as null on return.
void destroyImmediate(GameObject& obj);
void destroyImmediate(Component& c);
void destroyImmediate(Object& obj);

} // namespace zq
