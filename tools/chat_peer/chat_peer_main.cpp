#include "tools/chat_peer/chat_peer.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

// Command line: zq_chat_peer [--cert F --key F] [--delay MS] [--close] [--drop]
//               [--garbage] [--hang] [--no-echo] [--login-fail] [--fragment N]
namespace {
volatile std::sig_atomic_t stop = 0;
void onSignal(int) { stop = 1; }
} // namespace

int main(int argc, char** argv)
{
    zq::tools::ChatPeer::Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", a.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--cert") o.certFile = next();
        else if (a == "--key") o.keyFile = next();
        else if (a == "--delay") o.replyDelay = std::chrono::milliseconds(std::atoi(next().c_str()));
        else if (a == "--fragment") o.fragmentBytes = static_cast<std::size_t>(std::atol(next().c_str()));
        else if (a == "--close") o.closeAfterScript = true;
        else if (a == "--drop") o.dropAfterScript = true;
        else if (a == "--garbage") o.garbageAfterLogin = true;
        else if (a == "--hang") o.hangHandshake = true;
        else if (a == "--no-echo") o.echo = false;
        else if (a == "--login-fail") o.loginSuccess = false;
        else {
            std::fprintf(stderr, "unknown switch %s\n", a.c_str());
            return 2;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    zq::tools::ChatPeer peer(o);
    std::printf("chat peer listening on %s\n", peer.url().c_str());
    std::fflush(stdout);
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
