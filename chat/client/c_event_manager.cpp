/*
 * Keeps callbacks in one process-wide table, keyed by event type and guarded by a mutex.
 * Registering, removing and clearing change the table under the lock, while sending copies the
 * matching list under the lock and calls the copy after releasing it. A callback may therefore
 * register, remove or send events itself without deadlocking.
 */
#include "chat/client/c_event_manager.h"

#include <algorithm>

namespace zq::parlo {

namespace {
// The lists are separate, so a send without a parameter does not reach handlers that take an
// integer, nor the reverse.
struct CEvent {
    std::vector<CEventManager::Handle> eventHandle;
    std::vector<CEventManager::HandleInt> eventHandleInt;
};
struct Table {
    std::mutex mu;
    std::map<CEventType, CEvent> eventMap;
};
Table& table() {
    static Table t;
    return t;
}
template <class V, class H>
void removeLast(V& v, const H& h) {
    // Searching from the back turns A, B, A into A, B when A is removed. A reverse iterator's
    // base() points one past its element, hence the std::next before erasing.
    auto it = std::find(v.rbegin(), v.rend(), h);
    if (it != v.rend()) v.erase(std::next(it).base());
}
} // namespace

void CEventManager::RegisterEvent(CEventType type, const Handle& h) {
    auto& t = table();
    std::lock_guard lk(t.mu);
    t.eventMap[type].eventHandle.push_back(h);
}
void CEventManager::UnRegisterEvent(CEventType type, const Handle& h) {
    auto& t = table();
    std::lock_guard lk(t.mu);
    auto it = t.eventMap.find(type);
    if (it != t.eventMap.end()) removeLast(it->second.eventHandle, h);
}
void CEventManager::RegisterEvent(CEventType type, const HandleInt& h) {
    auto& t = table();
    std::lock_guard lk(t.mu);
    t.eventMap[type].eventHandleInt.push_back(h);
}
void CEventManager::UnRegisterEvent(CEventType type, const HandleInt& h) {
    auto& t = table();
    std::lock_guard lk(t.mu);
    auto it = t.eventMap.find(type);
    if (it != t.eventMap.end()) removeLast(it->second.eventHandleInt, h);
}
void CEventManager::SendEvent(CEventType type) {
    std::vector<Handle> chain;
    {
        auto& t = table();
        std::lock_guard lk(t.mu);
        auto it = t.eventMap.find(type);
        if (it == t.eventMap.end()) return;
        chain = it->second.eventHandle;
    }
    // A handler removed after the copy was taken is still called in this send.
    for (const auto& h : chain) h();
}
void CEventManager::SendEvent(CEventType type, std::int32_t param) {
    std::vector<HandleInt> chain;
    {
        auto& t = table();
        std::lock_guard lk(t.mu);
        auto it = t.eventMap.find(type);
        if (it == t.eventMap.end()) return;
        chain = it->second.eventHandleInt;
    }
    for (const auto& h : chain) h(param);
}
void CEventManager::Clear() {
    auto& t = table();
    std::lock_guard lk(t.mu);
    t.eventMap.clear();
}

} // namespace zq::parlo
