// Serves a folder over HTTP on this machine, with per-path misbehaviour:
//   zq_serve_content --root DIR [--host 127.0.0.1] [--port 8080] [--threads 16]
//                    [--rule /path=delay=500,status=503,stall,bps=1000,drop=100 ...]
#include "tools/content_server/content_server.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

int usage() {
    std::cerr << "usage: zq_serve_content --root DIR [--host H] [--port P] [--threads N] [--rule PATH=RULE ...]\n"
                 "  RULE: comma-separated delay=MS, status=CODE, stall, bps=BYTES_PER_SECOND, drop=BYTES\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string root, host = "127.0.0.1";
    int port = 8080, threads = 16;
    std::vector<std::pair<std::string, zq::tools::PathRule>> rules;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return usage();
        std::string v = argv[++i];
        try {
            if (a == "--root") root = v;
            else if (a == "--host") host = v;
            else if (a == "--port") port = std::stoi(v);
            else if (a == "--threads") threads = std::stoi(v);
            else if (a == "--rule") {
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
    for (auto& [path, rule] : rules) server.setRule(path, rule);
    try {
        server.start(host, port, threads);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::cout << "serving " << root << " on " << server.url("/") << std::endl;
    while (!gStop) pause();
    server.stop();
    return 0;
}
