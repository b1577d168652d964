#pragma once
#include "platform/base/value.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace zq {

class MainThreadQueue;
class JavaObject;
class AndroidJavaProxy;

// Raised where the device's Java side would throw (a missing class, method or
// field, or an exception inside the method).
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One call the Java side received, kept for tests: the class (or the object's
// class) and method, the arguments as they crossed, and the calling thread.
struct JavaCall {
    std::string className;
    std::string method;
    std::vector<Value> args;
    std::thread::id thread;
};

// The stand-in for the device's Java world: named classes with static methods
// and fields, written in C++. What the real application package would carry
// (the developer's helper classes, the SDKs) registers itself here. Every call
// it receives, static or on an object, is recorded. Callable from any thread.
class JavaWorld {
public:
    using StaticMethod = std::function<Value(const std::vector<Value>& args)>;

    static JavaWorld& instance();

    void defineStatic(std::string className, std::string method, StaticMethod fn);
    void defineStaticField(std::string className, std::string field, Value value);
    // How "new <className>(args)" makes an object of that class.
    using Constructor = std::function<std::shared_ptr<JavaObject>(const std::vector<Value>& args)>;
    void defineConstructor(std::string className, Constructor fn);
    // Recorded as a call of "<init>"; throws JavaException when the class or
    // its constructor does not exist.
    std::shared_ptr<JavaObject> construct(std::string_view className, const std::vector<Value>& args) const;
    void removeClass(std::string_view className);
    bool hasClass(std::string_view className) const;
    // Throws JavaException when the class or method does not exist.
    Value callStatic(std::string_view className, std::string_view method,
                     const std::vector<Value>& args) const;
    // Throws JavaException when the class or field does not exist.
    Value getStaticField(std::string_view className, std::string_view field) const;

    // Named messages to a scene object, as the Java side sends them from any
    // thread: each is delivered on the main thread, at the start of the next
    // frame, to the components of the first active object of that name that
    // take Java messages. Without an attached queue a message is dropped.
    void attachMainThread(MainThreadQueue* queue);
    void sendMessage(std::string objectName, std::string method, std::optional<std::string> text);

    // The record of calls.
    void record(JavaCall call) const;
    std::vector<JavaCall> calls() const;
    std::vector<JavaCall> callsTo(std::string_view method) const;
    std::size_t countCalls(std::string_view method) const;
    void clearCalls();

private:
    JavaWorld() = default;
    struct ClassDef {
        std::map<std::string, StaticMethod, std::less<>> methods;
        std::map<std::string, Value, std::less<>> fields;
        Constructor constructor;
    };
    mutable std::mutex mu_;
    std::map<std::string, ClassDef, std::less<>> classes_;
    MainThreadQueue* mainQueue_ = nullptr;
    mutable std::mutex callsMu_;
    mutable std::vector<JavaCall> calls_;
};

// What crosses the bridge as a Java argument: plain values as they are, Java
// objects and proxies boxed.
Value toJava(const Value& v);
Value toJava(std::nullptr_t);
Value toJava(const std::shared_ptr<JavaObject>& o);
Value toJava(const std::shared_ptr<AndroidJavaProxy>& p);
template <class T>
Value toJava(T&& v) requires std::is_constructible_v<Value, T&&> {
    return Value(std::forward<T>(v));
}

// A Java class reached by name, as the engine's bridge offers it.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : name_(std::move(className)) {}
    // A handle as the engine's bridge makes one: throws
    // java.lang.ClassNotFoundException when the build has no such class.
    static AndroidJavaClass Find(std::string className) {
        if (!JavaWorld::instance().hasClass(className))
            throw JavaException("java.lang.ClassNotFoundException: " + className);
        return AndroidJavaClass(std::move(className));
    }
    const std::string& name() const { return name_; }
    template <class... A>
    Value CallStatic(std::string_view method, A&&... args) const {
        return JavaWorld::instance().callStatic(name_, method,
                                                std::vector<Value>{toJava(std::forward<A>(args))...});
    }
    Value GetStatic(std::string_view field) const {
        return JavaWorld::instance().getStaticField(name_, field);
    }

private:
    std::string name_;
};

// Java byte arrays cross the bridge boxed as this type.
using JavaBytes = std::vector<std::uint8_t>;

// Registers the developer's helper class "com.ombrel.yolt.AndroidHelper" as
// the stand-in device answers it: asset bytes from the packaged-content
// folder, the device's hardware address and API level, and process exit
// (which asks the engine to stop).
void installAndroidHelperStandIn();

} // namespace zq
