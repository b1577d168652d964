// Serves a folder over HTTP on this machine, with per-path misbehaviour:
//   zq_serve_content --root DIR [--host 127.0.0.1] [--port 8080] [--threads 16]
//                    [--port-file FILE] [--rule /path=delay=500,status=503,stall,bps=1000,drop=100,redirect=URL ...]
// --port 0 takes a free port; --port-file then receives its number once the server listens.
#include "tools/content_server/content_server.h"

#include "platform/base/parent_watch.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

// The handler does no more than set this flag, since locking and joining threads are not allowed
// inside a signal handler. The main loop sees it and stops the server.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

// Exit code 2 marks bad arguments; a server or port file that fails gives 1.
int usage() {
    std::cerr << "usage: zq_serve_content --root DIR [--host H] [--port P] [--threads N] [--port-file FILE] "
                 "[--rule PATH=RULE ...]\n"
                 "  RULE: comma-separated delay=MS, status=CODE, stall, bps=BYTES_PER_SECOND, drop=BYTES,\n"
                 "        redirect=URL (last)\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string root, host = "127.0.0.1", portFile;
    int port = 8080, threads = 16;
    std::vector<std::pair<std::string, zq::tools::PathRule>> rules;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Each option takes a value, so a last argument standing alone is an error whatever it
        // says.
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        // std::stoi throws on text that is no number or does not fit an int; the catch turns both
        // into the usage message.
        try {
            if (a == "--root") root = v;
            else if (a == "--host") host = v;
            else if (a == "--port") port = std::stoi(v);
            else if (a == "--threads") threads = std::stoi(v);
            else if (a == "--port-file") portFile = v;
            else if (a == "--rule") {
                // The first '=' ends the path: "/a=delay=500,stall" gives "/a" and
                // "delay=500,stall". A path holding '=' therefore cannot be given here.
                auto eq = v.find('=');
                if (eq == std::string::npos || v.empty() || v[0] != '/') return usage();
                auto rule = zq::tools::parsePathRule(v.substr(eq + 1));
                if (!rule) return usage();
                rules.emplace_back(v.substr(0, eq), *rule);
            } else return usage();
        } catch (const std::exception&) {
            return usage();
        }
    }
    if (root.empty()) return usage();
    zq::tools::ContentServer server(root);
    // Set before the start, so even the first request meets its rule.
    for (auto& [path, rule] : rules) server.setRule(path, rule);
    try {
        server.start(host, port, threads);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    zq::stopWithLauncher();
    std::cout << "serving " << root << " on " << server.url("/") << std::endl;
    if (!portFile.empty()) {
        // Written whole beside the target and moved over it, so a reader never sees half a number.
        const std::string part = portFile + ".part";
        // The temporary stream closes at the end of this statement, so the number is flushed
        // before the rename. The port is asked from the server because --port 0 leaves the choice
        // to the system.
        std::ofstream(part) << server.port() << "\n";
        if (std::rename(part.c_str(), portFile.c_str()) != 0) {
            std::cerr << "cannot write " << portFile << "\n";
            server.stop();
            return 1;
        }
    }
    while (!gStop) pause();
    server.stop();
    return 0;
}
