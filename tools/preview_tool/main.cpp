// The desktop preview tool as a test peer: packs a content folder per version
// into catalogs and bundles, serves them over HTTP, and sends the preview
// client its commands from a script or from standard input.
//   zq_preview_tool --content DIR --out DIR [--host 127.0.0.1] [--port 59477] [--port-file F]
//                   [--client HOST:PORT | --client-port-file F] [--script FILE] [--token T]
//                   [--rule PATH=RULE ...] [--exit-after-script]
// Script lines: the commands of preview_tool_commands.h, "wait SECONDS",
// "wait-client" (until the client's port is known), "wait-request PATH"
// (until the content server was asked for PATH), "quit" and # comments.
#include "platform/net/udp_socket.h"
#include "tools/content_server/content_server.h"
#include "tools/preview_tool/preview_tool_commands.h"
#include "tools/preview_tool/preview_tool_packer.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// The handler's only effect is to set this flag, which the waiting loops in main test between
// sleeps. main sets it too when the script cannot be opened.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

// Held for a whole line, because the request printer thread and the main thread both call say and
// their lines would otherwise mix. std::endl flushes, so whoever reads the output through a pipe
// sees each line at once.
std::mutex gOut;
void say(const std::string& line) {
    std::lock_guard lk(gOut);
    std::cout << "zq_preview_tool: " << line << std::endl;
}

int usage() {
    std::cerr << "usage: zq_preview_tool --content DIR --out DIR [--host H] [--port P] [--port-file F]\n"
                 "       [--client HOST:PORT | --client-port-file F] [--script FILE] [--token T]\n"
                 "       [--rule PATH=RULE ...] [--exit-after-script]\n";
    return 2;
}

// A file that cannot be opened gives an empty string, which waitClient takes to mean that the port
// is not known yet.
std::string readWhole(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace

int main(int argc, char** argv) {
    using namespace zq::tools;
    std::string content, out, host = "127.0.0.1", portFile, client, clientPortFile, script, token;
    int port = 59477;
    bool exitAfterScript = false;
    std::vector<std::pair<std::string, PathRule>> rules;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // The one option without a value, so it must be handled before the check below, which
        // demands a following argument for everything else.
        if (a == "--exit-after-script") {
            exitAfterScript = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string v = argv[++i];
        // std::stoi throws when the port is not a number; that ends in the usage text like any
        // other bad argument.
        try {
            if (a == "--content") content = v;
            else if (a == "--out") out = v;
            else if (a == "--host") host = v;
            else if (a == "--port") port = std::stoi(v);
            else if (a == "--port-file") portFile = v;
            else if (a == "--client") client = v;
            else if (a == "--client-port-file") clientPortFile = v;
            else if (a == "--script") script = v;
            else if (a == "--token") token = v;
            else if (a == "--rule") {
                // Split at the first '=': "/a/b=X" gives the path "/a/b" and the rule text "X".
                // The path must begin with '/'.
                const auto eq = v.find('=');
                if (eq == std::string::npos || v.empty() || v[0] != '/') return usage();
                auto rule = parsePathRule(v.substr(eq + 1));
                if (!rule) return usage();
                rules.emplace_back(v.substr(0, eq), *rule);
            } else return usage();
        } catch (const std::exception&) {
            return usage();
        }
    }
    if (content.empty() || out.empty()) return usage();

    try {
        // All packing is done before the server starts, so no client of this run can fetch a
        // half-written catalog. A failure here returns before any thread exists.
        for (const PreviewPack& p : PreviewToolPacker::packAll(content, out)) {
            std::string keys;
            for (const auto& k : p.luaKeys) keys += (keys.empty() ? "" : ", ") + k;
            say("packed catalog_" + p.version + ".json: " + std::to_string(p.bundles.size()) +
                " bundles, Lua " + keys);
        }
    } catch (const std::exception& e) {
        std::cerr << "zq_preview_tool: " << e.what() << "\n";
        return 1;
    }

    ContentServer server(out);
    // The rules are in place before the server starts, so they hold from the first request.
    for (auto& [path, rule] : rules) server.setRule(path, rule);
    try {
        server.start(host, port, 8);
    } catch (const std::exception& e) {
        std::cerr << "zq_preview_tool: " << e.what() << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    say("serving " + server.url("/"));
    if (!portFile.empty()) {
        // Written under another name and then renamed, so that a process polling for the port file
        // does not find it half written. The temporary stream closes at the end of its statement,
        // before the rename.
        const std::string part = portFile + ".part";
        std::ofstream(part) << server.port() << "\n";
        std::rename(part.c_str(), portFile.c_str());
    }
    if (token.empty()) token = freshPairingToken();
    // The developer pairs the device with it: shown once, at start.
    say("pairing token " + token);

    // The content server's requests as they come.
    std::atomic<bool> done{false};
    // Takes the server's list about every 50 ms and prints only what lies beyond shown: with 3
    // printed and 5 in the list, it prints indexes 3 and 4. This relies on the list only growing
    // at its end.
    std::thread printer([&] {
        std::size_t shown = 0;
        while (!done.load()) {
            auto requests = server.requests();
            for (; shown < requests.size(); ++shown)
                say("request " + requests[shown].method + " " + requests[shown].path);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });

    zq::UdpSocket socket;
    socket.Bind("127.0.0.1", 0);
    std::string clientHost = "127.0.0.1";
    int clientPort = 0;
    auto parseClient = [&](const std::string& text) {
        const auto colon = text.rfind(':');
        if (colon == std::string::npos) return false;
        clientHost = text.substr(0, colon);
        try {
            clientPort = std::stoi(text.substr(colon + 1));
        } catch (const std::exception&) {
            return false;
        }
        return clientPort > 0;
    };
    if (!client.empty() && !parseClient(client)) return usage();
    // The client's default listen port when nothing else names one.
    if (client.empty() && clientPortFile.empty()) clientPort = 4444;
    // Returns at once when the port is known. Otherwise it polls the file: atoi gives 0 for text
    // that does not start with a number, which means try again. A stop signal also ends the wait,
    // with the port still 0.
    auto waitClient = [&] {
        while (!gStop && clientPort == 0 && !clientPortFile.empty()) {
            const std::string t = readWhole(clientPortFile);
            if (!t.empty()) clientPort = std::atoi(t.c_str());
            if (clientPort == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    };

    std::ifstream scriptFile;
    if (!script.empty()) {
        scriptFile.open(script);
        if (!scriptFile) {
            std::cerr << "zq_preview_tool: cannot read " << script << "\n";
            // Stops through the flag instead of returning, because the printer thread is running
            // and must be joined before its std::thread is destroyed. The command loop is then
            // skipped and the normal shutdown follows.
            gStop = 1;
        }
    }
    std::istream& in = script.empty() ? std::cin : scriptFile;
    for (std::string line; !gStop && std::getline(in, line);) {
        // The tool's own words are compared with the raw line, without trimming. An indented "
        // quit" goes on to commandDatagram, which refuses it as unknown.
        if (line == "quit") break;
        if (line == "wait-client") {
            waitClient();
            say("client at udp " + clientHost + ":" + std::to_string(clientPort));
            continue;
        }
        if (line.rfind("wait-request ", 0) == 0) {
            // Until the content server has answered that path (the client's progress).
            const std::string path = line.substr(13);
            // Searches every request since the start, so a path that was asked for before this
            // line was reached counts at once. The path must match exactly.
            for (bool seen = false; !seen && !gStop;) {
                for (const auto& r : server.requests()) seen = seen || r.path == path;
                if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            continue;
        }
        if (line.rfind("wait ", 0) == 0) {
            const double s = std::atof(line.c_str() + 5);
            // Sleeps in slices of 50 ms so that a stop signal cuts the wait short. The time is
            // rounded up to whole slices: "wait 0.12" takes three, about 150 ms. Text that is not
            // a number counts as 0.
            for (double t = 0; t < s && !gStop; t += 0.05)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        try {
            // Built before waiting for the client, so a mistyped line is refused at once and a
            // comment costs no wait.
            auto d = commandDatagram(line, token);
            if (!d) continue;
            waitClient();
            // Still zero only when a stop signal ended waitClient early; otherwise a port has been
            // set by now.
            if (clientPort == 0) {
                say("no client to send to (--client or --client-port-file)");
                continue;
            }
            const bool sent =
                socket.SendTo(clientHost, clientPort,
                              {reinterpret_cast<const std::uint8_t*>(d->bytes.data()), d->bytes.size()});
            // UDP confirms nothing, so "sent" does not mean that the client received it.
            say(std::string(sent ? "sent " : "could not send ") + d->description);
        } catch (const std::exception& e) {
            // A refused line is reported and the loop goes on with the next one.
            say(std::string("refused the line: ") + e.what());
        }
    }
    // After a script the tool keeps serving until a signal comes. With standard input, the end of
    // the input ends the tool.
    if (!script.empty() && !exitAfterScript)
        while (!gStop) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The printer looks every 50 ms, so this pause gives it another round for the last requests.
    // done must be set before the join, which would otherwise never return.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    done = true;
    printer.join();
    server.stop();
    return 0;
}
