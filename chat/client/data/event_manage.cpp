/*
 * Holds the registered handlers twice under one mutex: a flat list that finds duplicates across
 * all event classes, and a chain per class, in order of registration, that sending uses.
 * Registering and unregistering keep both in step. SendEvent copies the chain and runs it
 * unlocked, so a handler may itself register, unregister or send.
 */
#include "chat/client/data/event_manage.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace zq::parlo {

namespace {
struct Wrapper {
    DelegateKey key;
    std::type_index type;
    // Shared by both copies of a registration. The pointer also serves as its identity, since two
    // std::function objects cannot be compared.
    std::shared_ptr<std::function<void(const CEvent&)>> fn;
};
struct Registry {
    std::mutex mu;
    std::map<std::type_index, std::vector<Wrapper>> eventMap;
    std::vector<Wrapper> eventWraps;
};
Registry& registry() {
    // Built on first use, so registration also works from the initialisers of other static
    // objects.
    static Registry r;
    return r;
}
} // namespace

const ForceRebuildLayoutEvent& Events::forceRebuildLayoutEvent() {
    static const ForceRebuildLayoutEvent e;
    return e;
}
const CloseChatEvent& Events::closeChatEvent() {
    static const CloseChatEvent e;
    return e;
}
const MuteSettingChangeEvent& Events::muteSettingEvent() {
    static const MuteSettingChangeEvent e;
    return e;
}
const NetExceptionClosedEvent& Events::netExceptionClosedEvent() {
    static const NetExceptionClosedEvent e;
    return e;
}

void EventManage::registerWrapper(std::type_index type, const DelegateKey& key,
                                  std::function<void(const CEvent&)> fn) {
    auto& r = registry();
    std::lock_guard lk(r.mu);
    // The class is not compared: a key already held for another event class makes this
    // registration a silent no-op.
    for (const auto& w : r.eventWraps)
        if (w.key == key) return;
    Wrapper w{key, type, std::make_shared<std::function<void(const CEvent&)>>(std::move(fn))};
    r.eventWraps.push_back(w);
    r.eventMap[type].push_back(w);
}

void EventManage::unregisterWrapper(std::type_index type, const DelegateKey& key) {
    auto& r = registry();
    std::lock_guard lk(r.mu);
    auto it = std::find_if(r.eventWraps.begin(), r.eventWraps.end(),
                           [&](const Wrapper& w) { return w.key == key; });
    if (it == r.eventWraps.end()) return;
    auto fn = it->fn;
    r.eventWraps.erase(it);
    auto chain = r.eventMap.find(type);
    if (chain == r.eventMap.end()) return;
    auto& v = chain->second;
    // The key found the entry in the flat list; the shared function pointer now finds its twin in
    // the chain.
    v.erase(std::remove_if(v.begin(), v.end(), [&](const Wrapper& w) { return w.fn == fn; }), v.end());
    if (v.empty()) r.eventMap.erase(chain);
}

void EventManage::SendEvent(const CEvent& event) {
    std::vector<Wrapper> chain;
    {
        auto& r = registry();
        std::lock_guard lk(r.mu);
        // Looks up the event's exact class, so a handler registered for a base class is not called
        // for a derived event.
        auto it = r.eventMap.find(std::type_index(typeid(event)));
        if (it == r.eventMap.end()) return;
        // The copy fixes who is called: a handler removed by an earlier one still runs in this
        // send, and one added during it waits for the next.
        chain = it->second;
    }
    for (const auto& w : chain) (*w.fn)(event);
}

void EventManage::Clear() {
    auto& r = registry();
    std::lock_guard lk(r.mu);
    r.eventMap.clear();
    r.eventWraps.clear();
}

std::size_t EventManage::HandlerCount(std::type_index type) {
    auto& r = registry();
    std::lock_guard lk(r.mu);
    auto it = r.eventMap.find(type);
    return it == r.eventMap.end() ? 0 : it->second.size();
}

} // namespace zq::parlo
