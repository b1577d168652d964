// The loopback game server for the demo and for trying the client by hand.
#include "tools/gameserver/game_server_peer.h"

#include "platform/base/parent_watch.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The handler only stores this flag; printing and stopping the peer are left to the main thread,
// which polls it.
std::atomic<bool> g_stop{false};
void onSignal(int) { g_stop = true; }

const char* kUsage =
    "usage: zq_gameserver [options]\n"
    "  --host ADDR          address to listen on (default 127.0.0.1)\n"
    "  --port N             port (default 0: any free port)\n"
    "  --port-file FILE     write the port there once listening\n"
    "  --seed N             the connection seed, 0..65535 (default 26)\n"
    "  --long               eight-digit headers (expects the client's opening bytes)\n"
    "  --bad-seed           send a seed that is not hexadecimal\n"
    "  --seed-delay MS      wait before sending the seed\n"
    "  --reply-delay MS     wait before each answer\n"
    "  --heartbeat MS       send a heartbeat this often\n"
    "  --heartbeat-char     heartbeats as one-character messages\n"
    "  --no-answer          read messages without answering\n"
    "  --stall-connects MS  connects made in the first MS ms wait until then\n"
    "  --fault KIND         garbage-header, truncated-frame, bad-zlib, close-mid-frame, close, silence\n"
    "  --fault-after MS     when the fault comes, after the seed (default 0)\n";

// Takes a whole decimal number from -1 to 100000000, a range that the cast to int cannot cut.
// strtol stops at the first character it cannot use, so "12ms" leaves end at 'm' and is refused.
// An empty string would leave end at the terminator, hence the test of its own. On failure out
// keeps its value.
bool toInt(const std::string& s, int& out) {
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || v < -1 || v > 100000000) return false;
    out = static_cast<int>(v);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    using namespace zq::tools;
    GameServerOptions o;
    std::string portFile;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Reads the argument after the option into out and steps i past it, or ends the process
        // with status 2. The step comes only after success, so the message still names the option
        // itself.
        auto value = [&](int& out) {
            if (i + 1 >= args.size() || !toInt(args[i + 1], out)) {
                std::fprintf(stderr, "zq_gameserver: %s needs a number\n%s", a.c_str(), kUsage);
                std::exit(2);
            }
            ++i;
        };
        // Options that take text test for a following argument in the condition. A "--host" at the
        // very end therefore matches no branch here and is reported as an unknown argument.
        if (a == "--host" && i + 1 < args.size()) o.host = args[++i];
        else if (a == "--port") value(o.port);
        else if (a == "--port-file" && i + 1 < args.size()) portFile = args[++i];
        else if (a == "--seed") value(o.seed);
        else if (a == "--long") o.headerDigits = 8;
        else if (a == "--bad-seed") o.badSeed = true;
        else if (a == "--seed-delay") value(o.seedDelayMs);
        else if (a == "--reply-delay") value(o.replyDelayMs);
        else if (a == "--heartbeat") value(o.heartbeatMs);
        else if (a == "--heartbeat-char") o.heartbeatAsChar = true;
        else if (a == "--no-answer") o.answer = false;
        else if (a == "--stall-connects") value(o.stallConnectsMs);
        else if (a == "--fault-after") value(o.faultAfterMs);
        else if (a == "--fault" && i + 1 < args.size()) {
            auto f = parsePeerFault(args[++i]);
            if (!f) {
                std::fprintf(stderr, "zq_gameserver: unknown fault %s\n%s", args[i].c_str(), kUsage);
                return 2;
            }
            o.fault = *f;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "zq_gameserver: unknown argument %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    // Installed before the peer starts, so a signal that comes during start still leads to the
    // orderly stop: the loop below finds the flag set and is passed over.
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    zq::stopWithLauncher();
    try {
        GameServerPeer peer(o);
        peer.start();
        // The port is asked of the peer and not taken from the options, since with the default 0
        // it is known only after start. The flush matters when stdout is a pipe, where the line
        // would otherwise sit in the buffer.
        std::printf("zq_gameserver: listening on %s port %d (seed %d, %d-digit headers, fault %s)\n",
                    o.host.c_str(), peer.port(), o.seed, o.headerDigits, peerFaultName(o.fault));
        std::fflush(stdout);
        if (!portFile.empty()) {
            std::ofstream(portFile) << peer.port() << "\n";
        }
        // One line per connection and the totals at the end: a line per
        // message would bury the client's own lines.
        std::size_t shownConnections = 0;
        // A signal is noticed within about 50 ms. Connections are seen by their count, so if it
        // goes from 1 to 3 between two looks, only "connection 3 accepted" is printed.
        while (!g_stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            const auto connections = peer.connectionCount();
            if (connections != shownConnections) {
                std::printf("zq_gameserver: connection %zu accepted\n", connections);
                std::fflush(stdout);
                shownConnections = connections;
            }
        }
        std::printf("zq_gameserver: stopping; %zu messages received over %zu connections\n",
                    peer.received().size(), peer.connectionCount());
        std::fflush(stdout);
        peer.stop();
    } catch (const std::exception& e) {
        // Failures that throw while the peer starts or runs give status 1; bad arguments give 2.
        std::fprintf(stderr, "zq_gameserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
