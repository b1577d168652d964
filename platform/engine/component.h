#pragma once
#include "platform/base/object.h"
#include "platform/engine/component_casts.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace zq {

class GameObject;
class ObjectRemap;
class Transform;
class Engine;
namespace detail {
class ComponentRegistry;
class RoutineRunner;
struct Lifecycle;
// The next instance id: unique in the process, never 0.
int nextInstanceId();
} // namespace detail

// Which engine callbacks a component type overrides. The engine reads this
// once per component so that components without update cost nothing a frame.
enum HookBit : std::uint16_t {
    kHookAwake = 1 << 0,
    kHookOnEnable = 1 << 1,
    kHookStart = 1 << 2,
    kHookUpdate = 1 << 3,
    kHookLateUpdate = 1 << 4,
    kHookFixedUpdate = 1 << 5,
    kHookOnDisable = 1 << 6,
    kHookOnDestroy = 1 << 7,
    kHookOnApplicationFocus = 1 << 8,
    kHookOnApplicationPause = 1 << 9,
};
using HookMask = std::uint16_t;
inline constexpr HookMask kAllHooks = 0x3ff;

// A behaviour attached to a GameObject. Derive from it and override the
// callbacks you need; the engine calls them on the main thread in the order
// of docs/ARCHITECTURE.md. An exception thrown by a callback is caught
// around that one call and written to the engine log.
//
// Components are copied when their object is instantiated: by the copy
// constructor of the concrete type (recorded by addComponent<T>), or by an
// override of clone() for types that cannot simply be copied.
class Component : public Object {
public:
    ~Component() override;

    // The object's name.
    const std::string& name() const override;
    // The concrete type's name without namespaces, unless overridden.
    const char* typeName() const override;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationFocus(bool /*focus*/) {}
    virtual void onApplicationPause(bool /*paused*/) {}
    // The object's renderer was seen by some camera in a frame and by none in
    // the next (see sendBecameInvisible).
    virtual void onBecameInvisible() {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    // Runs the routine at once up to its first wait. Fails (empty handle and a
    // log line) when the object is inactive or the component destroyed.
    RoutineHandle startRoutine(Routine r);
    void stopRoutine(const RoutineHandle& h);
    // Stops every routine started on this component, with the routines they await.
    void stopAllRoutines();
    std::size_t runningRoutineCount() const { return routines_.size(); }

    // A copy for an instantiated object; null when the type cannot be copied.
    virtual std::shared_ptr<Component> clone() const;
    // Called on each copy once instantiate() has copied the whole tree, before
    // any callback: references into the original tree are pointed at the copies.
    virtual void remapReferences(const ObjectRemap& /*copies*/) {}

    HookMask hooks() const { return hooks_; }
    // This component's id, unique in the process; a copy gets its own.
    int instanceId() const { return instanceId_; }

    // This component as a T (a base, an interface or its own type), else
    // null: what dynamic_cast<T*> gives, answered from the concrete type's
    // table of casts once it has been asked the same question once.
    template <class T>
    T* as() noexcept {
        return const_cast<T*>(static_cast<const Component*>(this)->as<T>());
    }
    template <class T>
    const T* as() const noexcept {
        if constexpr (std::is_base_of_v<T, Component>) {
            return this;
        } else {
            if (!casts_) return dynamic_cast<const T*>(this);
            std::ptrdiff_t offset = 0;
            switch (casts_->find(typeid(T), offset)) {
            case detail::ComponentCasts::Found::Yes:
                return reinterpret_cast<const T*>(reinterpret_cast<const char*>(this) + offset);
            case detail::ComponentCasts::Found::No:
                return nullptr;
            case detail::ComponentCasts::Found::Unknown:
                break;
            }
            const T* t = dynamic_cast<const T*>(this);
            casts_->remember(typeid(T), t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(this)
                                          : detail::ComponentCasts::kNone);
            return t;
        }
    }

protected:
    Component() = default;
    // Copies the enabled flag only: a copy starts unattached and fresh.
    Component(const Component& o) : Object(), enabled_(o.enabled_), hooks_(o.hooks_), cloner_(o.cloner_) {}
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Transform;
    friend class Engine;
    friend class detail::ComponentRegistry;
    friend class detail::RoutineRunner;
    friend struct detail::Lifecycle;
    using Cloner = std::shared_ptr<Component> (*)(const Component&);
    // Points casts_ at the concrete type's table (kept when it already is).
    void bindCasts() {
        if (!casts_ || casts_->type() != typeid(*this)) casts_ = &detail::ComponentCasts::of(typeid(*this));
    }

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;  // awake() has run
    bool live_ = false;    // onEnable() ran and onDisable() has not since
    bool started_ = false; // start() has run
    bool startQueued_ = false;
    HookMask hooks_ = kAllHooks;
    Cloner cloner_ = nullptr;
    // The concrete type's casts; set when it is attached to an object.
    detail::ComponentCasts* casts_ = nullptr;
    // Positions in the engine's update, late-update and fixed-update lists.
    std::int32_t slots_[3] = {-1, -1, -1};
    // Where the start queue took it in (checked before use).
    std::uint32_t startSlot_ = 0;
    std::vector<std::uint64_t> routines_;
    mutable std::string typeName_;
    int instanceId_ = detail::nextInstanceId();
};

namespace detail {
// A hook counts as overridden unless T's member is Component's own (also when
// T's override cannot be named from here).
#define ZQ_DETAIL_HOOK(fn, bit)                                                                              \
    if constexpr (!requires { requires std::is_same_v<decltype(&T::fn), decltype(&Component::fn)>; })        \
        m |= bit;
template <class T>
constexpr HookMask hooksOf() {
    HookMask m = 0;
    ZQ_DETAIL_HOOK(awake, kHookAwake)
    ZQ_DETAIL_HOOK(onEnable, kHookOnEnable)
    ZQ_DETAIL_HOOK(start, kHookStart)
    ZQ_DETAIL_HOOK(update, kHookUpdate)
    ZQ_DETAIL_HOOK(lateUpdate, kHookLateUpdate)
    ZQ_DETAIL_HOOK(fixedUpdate, kHookFixedUpdate)
    ZQ_DETAIL_HOOK(onDisable, kHookOnDisable)
    ZQ_DETAIL_HOOK(onDestroy, kHookOnDestroy)
    ZQ_DETAIL_HOOK(onApplicationFocus, kHookOnApplicationFocus)
    ZQ_DETAIL_HOOK(onApplicationPause, kHookOnApplicationPause)
    return m;
}
#undef ZQ_DETAIL_HOOK
} // namespace detail

} // namespace zq
