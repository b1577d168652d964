#include "platform/base/process_state.h"

#include <cstddef>
#include <mutex>
#include <vector>

namespace zq {

namespace {
struct Registry {
    std::mutex lock;
    std::vector<void (*)()> resets;
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

void detail::registerSingletonReset(void (*reset)()) {
    Registry& r = registry();
    std::lock_guard lk(r.lock);
    r.resets.push_back(reset);
}

void resetSingletons() {
    Registry& r = registry();
    // A reset can destroy an instance whose destructor makes another holder
    // register for the first time; that one is reset on the next pass.
    std::size_t done = 0;
    for (;;) {
        std::vector<void (*)()> todo;
        {
            std::lock_guard lk(r.lock);
            if (r.resets.size() == done) return;
            todo.assign(r.resets.begin() + static_cast<std::ptrdiff_t>(done), r.resets.end());
            done = r.resets.size();
        }
        for (auto it = todo.rbegin(); it != todo.rend(); ++it) (*it)();
    }
}

} // namespace zq
