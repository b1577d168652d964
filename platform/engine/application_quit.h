#pragma once
#include "platform/engine/engine.h"

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace zq {

// The application is ending: callbacks told once, in adding order, by
// send() or, when nothing sent before, by the engine's shutdown ahead of
// destroying the objects.
class ApplicationQuit {
public:
    explicit ApplicationQuit(Engine&) {}
    static ApplicationQuit& current() { return Engine::current().extension<ApplicationQuit>(); }

    void send();
    bool sent() const { return sent_; }
    std::uint64_t add(std::function<void()> cb);
    // One removed by an earlier callback of the same send is not called.
    void remove(std::uint64_t id);

private:
    bool sent_ = false;
    std::uint64_t nextId_ = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks_;
};

} // namespace zq
