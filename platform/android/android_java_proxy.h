#pragma once
#include "platform/base/value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// A native object that implements a named Java interface. The Java side keeps
// it and calls its methods by name on any thread, usually one of its own, so
// an implementation must be safe to call from any thread.
class AndroidJavaProxy {
public:
    explicit AndroidJavaProxy(std::string javaInterface) : interface_(std::move(javaInterface)) {}
    virtual ~AndroidJavaProxy() = default;
    AndroidJavaProxy(const AndroidJavaProxy&) = delete;
    AndroidJavaProxy& operator=(const AndroidJavaProxy&) = delete;

    const std::string& javaInterface() const { return interface_; }
    // Throws JavaException for a method the interface does not have.
    virtual Value invoke(std::string_view method, const std::vector<Value>& args) = 0;

private:
    std::string interface_;
};

// The proxy that crossed as a Java argument; null when it is none.
inline std::shared_ptr<AndroidJavaProxy> proxyOf(const Value& v) { return v.unbox<AndroidJavaProxy>(); }

} // namespace zq
