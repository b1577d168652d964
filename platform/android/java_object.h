#pragma once
#include "platform/android/java_world.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// A Java object of the stand-in world: its class name, fields and methods.
// Calls on it are recorded by the world like static calls.
class JavaObject {
public:
    using Method = std::function<Value(const std::vector<Value>& args)>;

    explicit JavaObject(std::string className) : className_(std::move(className)) {}
    const std::string& className() const { return className_; }

    void setField(std::string name, Value v);
    void defineMethod(std::string name, Method fn);
    // Throw JavaException when there is no such field or method.
    Value field(std::string_view name) const;
    Value call(std::string_view method, const std::vector<Value>& args) const;

private:
    std::string className_;
    mutable std::mutex mu_;
    std::map<std::string, Value, std::less<>> fields_;
    std::map<std::string, Method, std::less<>> methods_;
};

// A Java object reached through the bridge; empty for a Java null.
class AndroidJavaObject {
public:
    AndroidJavaObject() = default;
    explicit AndroidJavaObject(std::shared_ptr<JavaObject> o) : o_(std::move(o)) {}
    // The object a Java value holds; empty for anything else.
    static AndroidJavaObject from(const Value& v) { return AndroidJavaObject(v.unbox<JavaObject>()); }
    // "new className(args)" on the Java side (JavaWorld::construct).
    template <class... A>
    static AndroidJavaObject New(std::string_view className, A&&... args) {
        return AndroidJavaObject(
            JavaWorld::instance().construct(className, std::vector<Value>{toJava(std::forward<A>(args))...}));
    }
    // Gives the bridge's reference to the Java object back: recorded as a
    // call of "<release>" on the object's class; the handle is empty after.
    // Nothing for an empty handle.
    void Dispose();

    explicit operator bool() const { return static_cast<bool>(o_); }
    const std::shared_ptr<JavaObject>& object() const { return o_; }

    // Calls on an empty object throw java.lang.NullPointerException.
    Value Get(std::string_view field) const;
    AndroidJavaObject GetObject(std::string_view field) const { return from(Get(field)); }
    template <class... A>
    Value Call(std::string_view method, A&&... args) const {
        return callWith(method, std::vector<Value>{toJava(std::forward<A>(args))...});
    }
    Value callWith(std::string_view method, const std::vector<Value>& args) const;

private:
    std::shared_ptr<JavaObject> o_;
};

inline Value toJava(const AndroidJavaObject& o) { return toJava(o.object()); }

} // namespace zq
