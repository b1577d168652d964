#include "app/stop_request.h"

#include "platform/lua/lua_state.h"

#include <atomic>
#include <csignal>

namespace zq::app {

namespace {

// A signal handler can reach nothing else: these two flags are the whole
// process-wide state of the stop request.
std::atomic<int> g_signal{0};
std::atomic<bool> g_shuttingDown{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void onStopSignal(int sig) { g_signal.store(sig); }

} // namespace

void installStopSignals() {
    struct sigaction sa {};
    sa.sa_handler = onStopSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

int stopSignal() { return g_signal.load(); }

void beginShutDown() { g_shuttingDown.store(true); }

void registerStopCheckLua(lua::LuaState& state) {
    state.setInterruptCheck([] { return g_signal.load() != 0 && !g_shuttingDown.load(); });
}

} // namespace zq::app
