/*
 * Exposes the scene to Lua: scripts find, copy and destroy objects, walk the transform tree and
 * read the frame clock or set its scale. The entries are lambdas or member pointers that forward
 * to the C++ objects, and GameObject and Component share componentByName for lookup by type name.
 * The Time properties ask Engine::current() at the moment of access, so they follow the current
 * engine instead of one fixed at binding.
 */
#include "platform/base/clock.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua_classes.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"

namespace zq {

namespace {

// The first component of the object whose type name is typeName (engine
// objects cross as their nearest bound class).
Value componentByName(const GameObject& go, const std::string& typeName) {
    // The comparison is on the exact type name, so case matters, and the name of a base class does
    // not find a derived component that reports its own name.
    for (Component* c : go.getComponents<Component>())
        if (typeName == c->typeName()) return Value(c->shared_from_this());
    // No match yields an empty Value instead of an error, so the caller has to test the result
    // before using it.
    return Value();
}

} // namespace

void bindSceneObjects(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<GameObject>(state, "GameObject")
        .base<Object>()
        .staticFunction("Find", [](const std::string& path) { return GameObject::find(path); })
        // A copy of a template (or of any object) in the active scene, or under parent.
        .staticFunction(
            "Instantiate",
            [](GameObject* original, Transform* parent) -> GameObject* {
                // This has to come before the call below, which dereferences the pointer. A null
                // parent is passed on as it is, and is also what the default supplies.
                if (!original) throw LuaArgError("Instantiate needs an object");
                return &instantiate(*original, parent);
            },
            defaults(static_cast<Transform*>(nullptr)))
        .staticFunction("Destroy",
                        [](GameObject* obj) {
                            if (obj) destroy(*obj);
                        })
        .property<&GameObject::activeSelf>("activeSelf")
        .property("activeInHierarchy", [](GameObject& g) { return g.activeInHierarchy(); })
        .property("transform", [](GameObject& g) { return &g.transform(); })
        .method("SetActive", [](GameObject& g, bool on) { g.setActive(on); })
        .method("GetComponent",
                [](GameObject& g, const std::string& type) { return componentByName(g, type); });
    ClassBuilder<Component>(state, "Component")
        .base<Object>()
        .property("gameObject", [](Component& c) { return &c.gameObject(); })
        .property("transform", [](Component& c) { return &c.transform(); })
        .property<&Component::enabled>("enabled", [](Component& c, bool on) { c.setEnabled(on); })
        .method("GetComponent",
                [](Component& c, const std::string& type) { return componentByName(c.gameObject(), type); });
    // position is in world space and localPosition is relative to the parent: under a parent that
    // is only moved to (1, 0, 0), a local (0, 2, 0) reads back as the world position (1, 2, 0).
    ClassBuilder<Transform>(state, "Transform")
        .base<Component>()
        .property<&Transform::parent>("parent")
        .property("childCount", [](Transform& t) { return static_cast<int>(t.childCount()); })
        .method("GetChild",
                [](Transform& t, int i) -> Transform* {
                    // Indices start at 0, unlike Lua's own arrays. With two children, 0 and 1 are
                    // valid, while -1 and 2 give a null result.
                    if (i < 0 || static_cast<std::size_t>(i) >= t.childCount()) return nullptr;
                    return &t.getChild(static_cast<std::size_t>(i));
                })
        .method("Find", [](Transform& t, const std::string& path) { return t.find(path); })
        .property("position", [](Transform& t) { return t.position(); },
                  [](Transform& t, const Vector3& p) { t.setPosition(p); })
        .property("localPosition", [](Transform& t) { return t.localPosition(); },
                  [](Transform& t, const Vector3& p) { t.setLocalPosition(p); });
    // The frame clock of the running engine.
    ClassBuilder<GameTime>(state, "Time")
        .staticProperty(
            "timeScale", []() { return Engine::current().time().timeScale(); },
            [](float s) { Engine::current().time().setTimeScale(s); })
        .staticProperty("deltaTime", []() { return Engine::current().time().deltaTime(); })
        .staticProperty("unscaledDeltaTime", []() { return Engine::current().time().unscaledDeltaTime(); })
        .staticProperty("frameCount", []() { return static_cast<double>(Engine::current().time().frameCount()); });
}

} // namespace zq
