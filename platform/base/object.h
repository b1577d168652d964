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

protected:
    Object() = default;
};

using ObjectPtr = std::shared_ptr<Object>;
using ObjectWeak = std::weak_ptr<Object>;

} // namespace zq
