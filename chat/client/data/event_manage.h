#pragma once
#include "chat/client/data/chat_events.h"
#include "platform/base/delegate.h"

#include <functional>
#include <typeindex>
#include <typeinfo>

namespace zq::parlo {

// The chat's typed event bus: an event reaches the handlers registered for
// its exact class, synchronously, on the sender's thread. A handler is one
// registration whatever the class (its delegate identity decides), so the
// same handler registered twice, even for two classes, is held once.
// Registration and lookup are locked; a send calls its chain outside the lock.
class EventManage {
public:
    template <class T>
    static void RegisterEvent(const Delegate<void(const T&)>& action) {
        if (!action) return;
        registerWrapper(typeid(T), action.key(),
                        [action](const CEvent& e) { action(static_cast<const T&>(e)); });
    }
    template <class T>
    static void UnRegisterEvent(const Delegate<void(const T&)>& action) {
        if (!action) return;
        unregisterWrapper(typeid(T), action.key());
    }
    // A handler's exception reaches the sender; the later handlers of that send do not run.
    static void SendEvent(const CEvent& event);
    static void Clear();
    static std::size_t HandlerCount(std::type_index type);

private:
    static void registerWrapper(std::type_index type, const DelegateKey& key,
                                std::function<void(const CEvent&)> fn);
    static void unregisterWrapper(std::type_index type, const DelegateKey& key);
};

} // namespace zq::parlo
