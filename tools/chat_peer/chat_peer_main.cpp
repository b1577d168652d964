/*
 * Runs a chat peer as a program until a signal sets the stop flag. The switches choose between a
 * ChatPeer built from them and a ChatService filled with demo users and messages; whichever exists
 * then has its port written out and printed. After that the main thread only sleeps in short
 * steps, pushes numbered guild messages in service mode and polls the flag.
 */
#include "tools/chat_peer/chat_peer.h"
#include "tools/chat_peer/chat_service.h"
#include "tools/chat_peer/demo_history.h"

#include <chrono>

#include "platform/base/parent_watch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

// Command line: zq_chat_peer [--cert F --key F] [--delay MS] [--close] [--drop]
//               [--garbage] [--hang] [--no-echo] [--login-fail] [--fragment N]
//               [--service [--push-every MS]] [--port-file F]
// --service runs the small chat service (two channels, the guild's history
// of the last two hours, a user who posts to the guild channel every
// --push-every ms, default 3000) instead of the echoing peer; --port-file
// writes the port that was bound.
namespace {
// A handler may portably write only a type like this one; the loop in main sees the change at its
// next 100 ms step.
volatile std::sig_atomic_t stop = 0;
void onSignal(int) { stop = 1; }
} // namespace

int main(int argc, char** argv) {
    // Only the echoing peer takes these options; with --service, ChatService sets up its own.
    zq::tools::ChatPeer::Options o;
    bool service = false;
    int pushEvery = 3000;
    std::string portFile;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the value after a switch and moves i past it, so that the loop does not read it as
        // a switch: for "--delay 50" at i = 1, i becomes 2 and the loop goes on at 3.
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
        else if (a == "--service") service = true;
        else if (a == "--push-every") pushEvery = std::atoi(next().c_str());
        else if (a == "--port-file") portFile = next();
        else {
            std::fprintf(stderr, "unknown switch %s\n", a.c_str());
            return 2;
        }
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    zq::stopWithLauncher();
    std::unique_ptr<zq::tools::ChatPeer> peer;
    std::unique_ptr<zq::tools::ChatService> chat;
    if (service) {
        zq::tools::ChatService::Options so;
        so.channels = {{"C10061_1", 1, "World", 0}, {"C10061_7", 2, "Guild", 0}};
        so.users = zq::tools::DemoHistory::Users();
        chat = std::make_unique<zq::tools::ChatService>(so);
        // Id 0 and time 0 let AddMessage fill both in. It stores without pushing, so a client sees
        // this text only by asking for history.
        chat->AddMessage("C10061_1", {0, 0, 5, "welcome to the world channel", 1});
        const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::system_clock::now().time_since_epoch())
                             .count();
        for (const auto& m : zq::tools::DemoHistory::Guild(now)) chat->AddMessage("C10061_7", m);
    } else {
        peer = std::make_unique<zq::tools::ChatPeer>(o);
    }
    auto& p = chat ? chat->peer() : *peer;
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // line below is printed.
    if (!portFile.empty()) std::ofstream(portFile) << p.port() << "\n";
    std::printf("chat peer listening on %s%s\n", p.url().c_str(), chat ? " (chat service)" : "");
    // Output to a pipe is buffered, and a reader would otherwise not get the line while the loop
    // runs.
    std::fflush(stdout);
    int waited = 0, n = 0;
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        waited += 100;
        // The interval is counted in 100 ms sleeps, so 250 fires at 300; zero or less turns the
        // pushes off.
        if (chat && pushEvery > 0 && waited >= pushEvery) {
            waited = 0;
            chat->PushMessage("C10061_7", 5, "guild message " + std::to_string(++n));
        }
    }
    return 0;
}
