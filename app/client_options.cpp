/*
 * Turns the argument list into a ClientOptions, or into no value and an error text at the first
 * argument it can't accept. The parse loop and the Parser helpers share one index: a helper steps
 * onto the option's value, and the loop's own increment then moves on to the next option. An
 * option given twice keeps its last value. Making the folders absolute is a separate step on the
 * finished options.
 */
#include "app/client_options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <utility>

namespace zq::app {

namespace {

// A value must be the whole argument: no blanks, no sign prefix "+", no
// trailing characters ("12x").
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    // from_chars stops at the first character that doesn't fit, so "12x" leaves the pointer at the
    // x and fails the comparison with the end. A number too large for T comes back as an error
    // code and fails as well.
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Every option the parser below knows (client_options_test checks the usage's list against it).
const char* const kOptions[] = {"-h",         "--help",         "--frames",   "--seconds",    "--fixed-step",
                                "--fps",      "--status-every", "--until",    "--persistent", "--package",
                                "--platform", "--console",      "--log-file", "--modules"};

bool isOption(const std::string& arg) {
    for (const char* o : kOptions)
        if (arg == o) return true;
    return false;
}

std::string badValue(const std::string& option, const std::string& value, const std::string& rule) {
    return option + " \"" + value + "\": " + rule;
}

// Holds references to the caller's arguments and error text, so it must not outlive them. Its
// helpers write to their out parameter only on success and set the error on failure.
struct Parser {
    const std::vector<std::string>& args;
    std::size_t i = 0;
    std::string& error;

    // The value after the option at i; none (with the error set) when the
    // option is the last argument or another option follows it straight away
    // ("--seconds --frames 5" lacks the seconds, not a number "--frames").
    const std::string* value() {
        // Only exact names from the table count as options here. In "--frames -5" the "-5" is
        // taken as the value and then refused by the range rule, which gives a clearer message
        // than a missing value.
        if (i + 1 >= args.size() || isOption(args[i + 1])) {
            error = args[i] + " needs a value";
            return nullptr;
        }
        // Leaves the index on the value, which is why the helpers name the option as args[i - 1]
        // in their messages.
        return &args[++i];
    }

    bool wholeNumber(long long& out, long long min, long long max, const std::string& rule) {
        const std::string* v = value();
        if (!v) return false;
        long long n = 0;
        if (!parseNumber(*v, n) || n < min || n > max) {
            error = badValue(args[i - 1], *v, rule);
            return false;
        }
        out = n;
        return true;
    }

    // Finite, within [min, max]; above min when the minimum is excluded.
    bool seconds(double& out, double min, bool minIncluded, double max, const std::string& rule) {
        const std::string* v = value();
        if (!v) return false;
        double d = 0;
        // from_chars also reads "inf" and "nan" as doubles, hence the test for finite. The flag
        // decides about the minimum itself: 0 is valid for --status-every, where it turns the
        // lines off, but not for --seconds.
        const bool ok =
            parseNumber(*v, d) && std::isfinite(d) && (minIncluded ? d >= min : d > min) && d <= max;
        if (!ok) {
            error = badValue(args[i - 1], *v, rule);
            return false;
        }
        out = d;
        return true;
    }

    // One of the names in the table; out gets the engine's platform name.
    bool oneOf(std::string& out, const std::vector<std::pair<std::string, std::string>>& names,
               const std::string& rule) {
        const std::string* v = value();
        if (!v) return false;
        for (const auto& [name, platform] : names)
            if (*v == name) {
                // What is stored can differ from what was typed: "ios" becomes "IPhonePlayer".
                out = platform;
                return true;
            }
        error = badValue(args[i - 1], *v, rule);
        return false;
    }

    bool folder(std::string& out, const char* rule = "needs a folder") {
        const std::string* v = value();
        if (!v) return false;
        // Only the empty text is refused, such as a quoted shell variable that is not set; whether
        // the path exists is not looked at here.
        if (v->empty()) {
            error = args[i - 1] + " \"\": " + rule;
            return false;
        }
        out = *v;
        return true;
    }
};

} // namespace

std::optional<ClientOptions> parseClientOptions(const std::vector<std::string>& args, std::string& error) {
    ClientOptions o;
    // The defaults go in before the loop, so that an option given on the command line replaces
    // them.
    o.persistentDir = defaultPersistentDir();
#ifdef ZQ_DEFAULT_PACKAGE_DIR
    o.packageDir = ZQ_DEFAULT_PACKAGE_DIR;
#endif
    Parser p{args, 0, error};
    for (; p.i < args.size(); ++p.i) {
        const std::string& a = args[p.i];
        bool ok = true;
        if (a == "-h" || a == "--help") o.help = true;
        else if (a == "--frames")
            ok = p.wholeNumber(o.frames, 1, std::numeric_limits<long long>::max(),
                               "must be a whole number above 0");
        else if (a == "--seconds")
            ok = p.seconds(o.seconds, 0, false, 1e12, "must be a number of seconds above 0");
        else if (a == "--fixed-step")
            ok = p.seconds(o.fixedStep, 0, false, kMaxFixedStep,
                           "must be a number of seconds above 0 and at most 1e9");
        else if (a == "--fps") {
            long long fps = 0;
            // The range is checked while the number is still a long long, so the cast below can't
            // cut it: 4294967326 is refused instead of turning into 30.
            ok = p.wholeNumber(fps, 1, kMaxFrameRate, "must be a whole number from 1 to 1000");
            if (ok) o.targetFrameRate = static_cast<int>(fps);
        } else if (a == "--status-every")
            ok = p.seconds(o.statusEvery, 0, true, 1e9,
                           "must be a number of seconds, 0 or above (0: no status lines)");
        else if (a == "--until") {
            const std::string* v = p.value();
            // A missing value and an empty one both clear ok, so the pointer is dereferenced below
            // only when there is a text.
            ok = v != nullptr;
            if (v && v->empty()) {
                error = "--until \"\": needs a text to wait for";
                ok = false;
            }
            if (ok) o.until = *v;
        } else if (a == "--persistent") ok = p.folder(o.persistentDir);
        else if (a == "--package") ok = p.folder(o.packageDir);
        else if (a == "--modules") ok = p.folder(o.modulesDir);
        else if (a == "--platform")
            ok = p.oneOf(o.platform, {{"android", "Android"}, {"ios", "IPhonePlayer"}, {"linux", "Linux"}},
                         "must be android, ios or linux");
        else if (a == "--console")
            ok = p.oneOf(o.console, {{"brief", "brief"}, {"full", "full"}}, "must be brief or full");
        else if (a == "--log-file") ok = p.folder(o.logFile, "needs a file");
        else {
            // Stray values end up here too: in "--frames 5 6" the 6 is read as an option and named
            // in the message.
            error = "unknown option \"" + a + "\"";
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    // Checked after the loop so that the options may come in either order. The parser accepts no
    // negative count or time, so a negative one means the option was not given; frames run back to
    // back with neither limit would have no planned end.
    if (o.fixedStep > 0 && o.frames < 0 && o.seconds < 0) {
        error = "--fixed-step needs --frames or --seconds";
        return std::nullopt;
    }
    return o;
}

// A new option needs an entry in kOptions, a branch in parseClientOptions and a line here. Without
// the entry in kOptions, the option before it could take its name as a value.
std::string clientUsage() {
    return "usage: zq_client [options]\n"
           "  --frames N          stop after N frames\n"
           "  --seconds S         stop after S seconds (game frames of --fixed-step, else real time)\n"
           "  --fixed-step DT     run frames of DT seconds back to back instead of in real time\n"
           "  --fps N             target frame rate in real time, 1 to 1000 (default 30)\n"
           "  --status-every S    a status line every S seconds of real time (default 5; 0: none)\n"
           "  --until TEXT        stop after the frame that logged a line holding TEXT\n"
           "                      (with --frames or --seconds as the limit)\n"
           "  --persistent DIR    the device's persistent storage (default: " +
           defaultPersistentDir() +
           ")\n"
           "                      its update folder AB_Android/ overrides the package's files\n"
           "  --package DIR       the application package's content (default: the built content/)\n"
           "  --modules DIR       where the battle core libBattleCore.so is looked for first\n"
           "                      (default: <executable folder>/../modules; then the system path)\n"
           "  --platform P        the device the engine reports: android (default; the stand-in Java\n"
           "                      side and its SDK answer), ios or linux (no SDK bridge)\n"
           "  --console C         what the console shows: full (default, every line) or brief (the\n"
           "                      client's, the start-up chain's and the loading screen's lines, the\n"
           "                      scripts' own lines, every warning and error)\n"
           "  --log-file FILE     also write every line to FILE (made anew)\n"
           "Without --frames or --seconds the client runs until interrupted (Ctrl-C).\n"
           "Exit status: 0 done, 1 the start script failed or the client could not start, 2 bad options.\n";
}

// Ties relative folders to the working directory at the time of the call, so a later change of
// directory doesn't move them. An empty folder stays empty, and one that can't be resolved stays
// as it was.
void makeStoragePathsAbsolute(ClientOptions& o) {
    auto absolute = [](std::string& folder) {
        if (folder.empty()) return;
        std::error_code ec;
        std::filesystem::path p = std::filesystem::absolute(folder, ec);
        if (ec) return;
        p = p.lexically_normal();
        // A trailing slash survives the normalising as an empty file name and is removed here:
        // from /home/u, "data/../store/" becomes "/home/u/store/" and then "/home/u/store". The
        // root itself keeps its slash.
        if (!p.has_filename() && p.has_parent_path() && p != p.root_path()) p = p.parent_path();
        folder = p.string();
    };
    absolute(o.persistentDir);
    absolute(o.packageDir);
}

std::string defaultPersistentDir() {
    // A variable that is set but empty counts as not set. With HOME as /home/u the result is
    // /home/u/.local/share/zq_client; with neither variable it is a relative folder, which depends
    // on the working directory until makeStoragePathsAbsolute has run.
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zq_client";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/zq_client";
    return "zq_client_data";
}

} // namespace zq::app
