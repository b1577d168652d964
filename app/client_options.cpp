#include "app/client_options.h"

#include <cstdlib>
#include <stdexcept>

namespace zq::app {

namespace {
template <class T, class Parse>
bool take(const std::vector<std::string>& args, std::size_t& i, T& out, Parse parse, std::string& error) {
    if (i + 1 >= args.size()) {
        error = "missing value after " + args[i];
        return false;
    }
    const std::string& v = args[++i];
    try {
        std::size_t used = 0;
        out = parse(v, &used);
        if (used != v.size()) throw std::invalid_argument(v);
    } catch (const std::exception&) {
        error = "bad value for " + args[i - 1] + ": \"" + v + "\"";
        return false;
    }
    return true;
}
} // namespace

std::optional<ClientOptions> parseClientOptions(const std::vector<std::string>& args, std::string& error) {
    ClientOptions o;
    o.persistentDir = defaultPersistentDir();
#ifdef ZQ_DEFAULT_PACKAGE_DIR
    o.packageDir = ZQ_DEFAULT_PACKAGE_DIR;
#endif
    auto toLL = [](const std::string& s, std::size_t* n) { return std::stoll(s, n); };
    auto toD = [](const std::string& s, std::size_t* n) { return std::stod(s, n); };
    auto toI = [](const std::string& s, std::size_t* n) { return std::stoi(s, n); };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool ok = true;
        if (a == "-h" || a == "--help") o.help = true;
        else if (a == "--frames") ok = take(args, i, o.frames, toLL, error);
        else if (a == "--seconds") ok = take(args, i, o.seconds, toD, error);
        else if (a == "--fixed-step") ok = take(args, i, o.fixedStep, toD, error);
        else if (a == "--fps") ok = take(args, i, o.targetFrameRate, toI, error);
        else if (a == "--persistent" && i + 1 < args.size()) o.persistentDir = args[++i];
        else if (a == "--package" && i + 1 < args.size()) o.packageDir = args[++i];
        else {
            error = "unknown argument \"" + a + "\"";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    if (o.fixedStep < 0) {
        error = "--fixed-step must be above 0";
        return std::nullopt;
    }
    if (o.fixedStep > 0 && o.frames < 0 && o.seconds < 0) {
        error = "--fixed-step needs --frames or --seconds";
        return std::nullopt;
    }
    return o;
}

std::string clientUsage() {
    return "usage: zq_client [options]\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds (game frames of --fixed-step, else real time)\n"
           "  --fixed-step DT   run frames of DT seconds back to back instead of in real time\n"
           "  --fps N           target frame rate in real time (default 30)\n"
           "  --persistent DIR  the device's persistent storage (default: " +
           defaultPersistentDir() +
           ")\n"
           "  --package DIR     the application package's content (default: the built content/)\n"
           "Without --frames or --seconds the client runs until interrupted (Ctrl-C).\n";
}

std::string defaultPersistentDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zq_client";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/zq_client";
    return "zq_client_data";
}

} // namespace zq::app
