#pragma once
#include <memory>
#include <string>

namespace zq {

// Root of everything the engine owns (scene objects, components, assets).
// The scene graph holds the only strong references; every other holder keeps a
// std::weak_ptr, which reads as null once the object is destroyed.
class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    virtual const std::string& name() const = 0;
    // The engine's type name, used in log lines and by the script bindings.
    virtual const char* typeName() const = 0;

    // True once destroy has taken the object out of the scene graph (scene
    // objects and components; nothing else is ever destroyed), also while a
    // callback of the object still holds it alive for the rest of its call.
    // A plain flag: every weak reference's read asks it.
    bool destroyed() const noexcept { return destroyed_; }

protected:
    Object() = default;
    bool destroyed_ = false; // set by the engine's destroy
};

using ObjectPtr = std::shared_ptr<Object>;
using ObjectWeak = std::weak_ptr<Object>;

} // namespace zq
