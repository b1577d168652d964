#pragma once
#include "platform/base/value.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// Raised where the device's Java side would throw (a missing class or
// method, or an exception inside the method).
class JavaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stand-in for the device's Java world: named classes with static
// methods, written in C++. What the real application package would carry
// (the developer's helper classes, the SDKs) registers itself here.
class JavaWorld {
public:
    using StaticMethod = std::function<Value(const std::vector<Value>& args)>;

    static JavaWorld& instance();

    void defineStatic(std::string className, std::string method, StaticMethod fn);
    void removeClass(std::string_view className);
    bool hasClass(std::string_view className) const;
    // Throws JavaException when the class or method does not exist.
    Value callStatic(std::string_view className, std::string_view method, const std::vector<Value>& args) const;

private:
    JavaWorld() = default;
    mutable std::mutex mu_;
    std::map<std::string, std::map<std::string, StaticMethod, std::less<>>, std::less<>> classes_;
};

// A Java class reached by name, as the engine's bridge offers it.
class AndroidJavaClass {
public:
    explicit AndroidJavaClass(std::string className) : name_(std::move(className)) {}
    const std::string& name() const { return name_; }
    template <class... A>
    Value CallStatic(std::string_view method, A&&... args) const {
        return JavaWorld::instance().callStatic(name_, method, std::vector<Value>{Value(std::forward<A>(args))...});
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
