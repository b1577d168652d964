#pragma once
#include <initializer_list>
#include <string_view>
#include <utility>

namespace zq {

class GameObject;

// A component whose operations can be called by name, as a button's stored
// call or an animation event calls them (sendMessage).
class IMessageReceiver {
public:
    virtual ~IMessageReceiver() = default;
    // True when this component has an operation of that name and ran it.
    virtual bool onMessage(std::string_view method) = 0;
};

// Runs the operation of that name on every live component of the object that
// has one; how many did.
int sendMessage(GameObject& go, std::string_view method);

// onMessage from a table of the component's operations by name.
template <class T>
bool runNamed(T& self, std::string_view method,
              std::initializer_list<std::pair<std::string_view, void (T::*)()>> table) {
    for (const auto& [name, operation] : table)
        if (name == method) {
            (self.*operation)();
            return true;
        }
    return false;
}

} // namespace zq
