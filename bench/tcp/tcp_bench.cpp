// The game-server connection against the loopback peer: how long a frame the
// peer writes takes to reach the scripts' router, and how many messages go
// each way per second beside the ceiling that the worker's 5 ms pass sets
// (one message each way per pass: about 200 a second). The "ratio" counters
// are measured over ceiling.
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/tcp/zq_tcp_mgr.h"
#include "platform/base/log.h"
#include "tools/gameserver/game_server_peer.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
constexpr double kPassSeconds = 0.005;
constexpr double kCeilingPerSecond = 1.0 / kPassSeconds;

struct Rig {
    zq::LogCapture log;
    zq::tools::GameServerPeer peer;
    zq::ZqTcpMgr mgr;
    std::atomic<int> routed{0};
    Rig() {
        zq::resetSingletons();
        peer.start();
        mgr.RegisterLuaMsgRouting(zq::ZqTcpMgr::MsgHandler::from([this](const std::string&) { ++routed; }));
        mgr.ConnectServer("127.0.0.1", peer.port());
        const auto end = Clock::now() + 5s;
        while (!mgr.workerRunning()) {
            if (Clock::now() > end) throw std::runtime_error("no connection to the peer");
            std::this_thread::sleep_for(1ms);
        }
    }
    ~Rig() {
        mgr.DisconnectServer();
        zq::resetSingletons();
    }
};

const std::string kText =
    "{\"cmd\":\"bag\",\"items\":[1,2,3,4,5,6,7,8],\"note\":\"a message of a usual size\"}";

void BM_PeerFrameToRouter(benchmark::State& state) {
    Rig rig;
    double total = 0;
    int i = 0;
    for (auto _ : state) {
        // Frames arrive at any point of the worker's pass, not just after one.
        std::this_thread::sleep_for(std::chrono::microseconds((i++ * 1237) % 5000));
        const int before = rig.routed.load();
        const auto t0 = Clock::now();
        rig.peer.send(kText);
        while (rig.routed.load() == before) rig.mgr.Update(); // a main thread with frames back to back
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        total += s;
        state.SetIterationTime(s);
    }
    state.counters["mean_ms"] = total / static_cast<double>(state.iterations()) * 1000.0;
    state.counters["pass_ms"] = kPassSeconds * 1000.0;
}
BENCHMARK(BM_PeerFrameToRouter)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

void BM_ClientToServerRate(benchmark::State& state) {
    Rig rig;
    const int n = static_cast<int>(state.range(0));
    std::size_t sent = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) rig.mgr.SendMsg("bag", kText);
        sent += static_cast<std::size_t>(n);
        rig.peer.waitForReceived(sent, 60s);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        // The peer's answers are drained so they do not slow the next round.
        rig.mgr.Update();
    }
    const double rate = static_cast<double>(sent) / seconds;
    state.counters["msgs_per_s"] = rate;
    state.counters["ceiling_per_s"] = kCeilingPerSecond;
    state.counters["ratio"] = rate / kCeilingPerSecond;
}
BENCHMARK(BM_ClientToServerRate)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ServerToClientRate(benchmark::State& state) {
    Rig rig;
    const int n = static_cast<int>(state.range(0));
    int expected = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        for (int i = 0; i < n; ++i) rig.peer.send(kText);
        expected += n;
        while (rig.routed.load() < expected) {
            rig.mgr.Update();
            std::this_thread::sleep_for(100us);
        }
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
    }
    const double rate = static_cast<double>(expected) / seconds;
    state.counters["msgs_per_s"] = rate;
    state.counters["ceiling_per_s"] = kCeilingPerSecond;
    state.counters["ratio"] = rate / kCeilingPerSecond;
}
BENCHMARK(BM_ServerToClientRate)->Arg(200)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
