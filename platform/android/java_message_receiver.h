#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// A component that takes the named messages the Java side sends to its scene
// object (JavaWorld::sendMessage). Called on the main thread; answers whether
// it has a method of that name.
class JavaMessageReceiver {
public:
    virtual ~JavaMessageReceiver() = default;
    virtual bool onJavaMessage(std::string_view method, const std::optional<std::string>& text) = 0;
};

} // namespace zq
