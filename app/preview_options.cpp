/*
 * Splits the command line in two: the preview's own options are checked and stored here, and
 * everything else is passed in its original order to the client's parser. Overrides stay in
 * optionals until applyPreviewOptions lays them over the settings read from the package, so an
 * option not given leaves the package's value alone. Errors come back as text with an empty
 * result.
 */
#include "app/preview_options.h"


#include "devtools/preview/preview_settings.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "devtools/tools/dev_scenes.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstdlib>

namespace zq::app {

namespace {

// Accepts plain decimal digits from 0 to 65535. from_chars takes no leading space or plus sign;
// "80x" fails because parsing ends before the text does, and "70000" fails on the range. In that
// last case out has already been written, so use it only when the result is true.
bool port(const std::string& text, std::int32_t& out) {
    if (text.empty()) return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0 && out <= 65535;
}

std::string devSceneList() {
    std::string list;
    for (const auto& n : DevScenes::Names()) list += (list.empty() ? "" : ", ") + n;
    return list;
}

// inet_pton wants the full dotted form of four numbers, so a host name or a short form such as
// "127.1" is refused.
bool ipv4(const std::string& text) {
    in_addr a;
    return inet_pton(AF_INET, text.c_str(), &a) == 1;
}

} // namespace

// The preview's options are checked first, so when both parts hold a mistake the preview's is the
// one reported. A repeated option keeps its last value, except --press, which adds to a list.
std::optional<PreviewOptions> parsePreviewOptions(const std::vector<std::string>& args, std::string& error) {
    PreviewOptions o;
    std::vector<std::string> rest;
    // Remember whether the user named the folders, since the client's parsed result alone does not
    // tell a given path from a default one.
    bool ownPackage = false, ownPersistent = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool takesValue = a == "--scene" || a == "--tool-host" || a == "--tool-port" ||
                                a == "--listen" || a == "--pairing-token" || a == "--listen-port-file" ||
                                a == "--press" || a == "--input";
        // Includes --help, the client's options and their values, and unknown arguments, which are
        // left for the client's parser to judge.
        if (!takesValue) {
            if (a == "--package") ownPackage = true;
            if (a == "--persistent") ownPersistent = true;
            rest.push_back(a);
            continue;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return std::nullopt;
        }
        const std::string& v = args[++i];
        // Sets the error and yields the empty result in one step, so a branch can return it
        // directly.
        auto bad = [&](const std::string& rule) {
            error = a + " \"" + v + "\": " + rule;
            return std::nullopt;
        };
        if (a == "--scene") {
            if (v != "prefab_sys" && v != "battle_edit" && !DevScenes::IsDevScene(v))
                return bad("must be prefab_sys, battle_edit or a test scene (" + devSceneList() + ")");
            o.scene = v;
        } else if (a == "--tool-host") {
            // The same rule as the update's own check, so that a host given here is never refused there.
            if (!ZqPrefabSysUpdateMgr::IsToolHost(v)) return bad("must be a host name or an IP address");
            o.toolHost = v;
        } else if (a == "--tool-port") {
            std::int32_t p = 0;
            // Zero is a valid result of port() but no port to connect to, so it is refused here,
            // while --listen allows it.
            if (!port(v, p) || p == 0) return bad("must be a port from 1 to 65535");
            o.toolPort = p;
        } else if (a == "--listen") {
            const auto colon = v.find(':');
            const std::string addr = v.substr(0, colon);
            std::int32_t p = 0;
            if (!ipv4(addr) || (colon != std::string::npos && !port(v.substr(colon + 1), p)))
                return bad("must be an IPv4 address, with :PORT if wanted (0: any free port)");
            o.listenAddress = addr;
            // With no port given the optional stays empty, and the port from the package's
            // settings remains in force.
            if (colon != std::string::npos) o.listenPort = p;
        } else if (a == "--pairing-token") {
            // A secret: the error does not repeat it.
            if (v.size() < PreviewSettings::kMinTokenLength) {
                error = a + ": must be " + std::to_string(PreviewSettings::kMinTokenLength) +
                        " characters or more (the value is not shown)";
                return std::nullopt;
            }
            o.pairingToken = v;
        } else if (a == "--press") {
            if (v.empty()) return bad("needs a button's label");
            o.presses.push_back(v);
        } else if (a == "--input") {
            if (v.empty()) return bad("needs a file");
            o.inputFile = v;
        } else if (a == "--listen-port-file") {
            if (v.empty()) return bad("needs a file");
            o.listenPortFile = v;
        }
    }
    auto client = parseClientOptions(rest, error);
    if (!client) return std::nullopt;
    o.client = std::move(*client);
    // Replaces the client's default folder, never one the user named.
    if (!ownPersistent) o.client.persistentDir = defaultPreviewPersistentDir();
#ifdef ZQ_DEFAULT_PREVIEW_PACKAGE_DIR
    // Applies only when the build defines a preview package folder; otherwise the client parser's
    // choice stands.
    if (!ownPackage) o.client.packageDir = ZQ_DEFAULT_PREVIEW_PACKAGE_DIR;
#else
    (void)ownPackage;
#endif
    return o;
}

// The test scenes and default values are written out by hand in this text, while the error for a
// bad --scene takes its list from DevScenes. A new test scene must therefore be added here as
// well.
std::string previewUsage() {
    std::string usage = clientUsage();
    const std::string from = "usage: zq_client [options]\n";
    // Swaps the heading only when the client's text starts with exactly this line; if that wording
    // changes, the client's heading stays.
    if (usage.rfind(from, 0) == 0) usage = "usage: zq_preview [options]\n" + usage.substr(from.size());
    return usage +
           "Preview options:\n"
           "  --scene S           prefab_sys (default), battle_edit (the battle editor start-up) or a\n"
           "                      developers' test scene: scene_traverse, quality_test, overlays, land_test,\n"
           "                      ui_flow, instancing_demo, model_viewer, boss_viewer\n"
           "  --press LABEL       in a test scene: press the on-screen button LABEL (repeatable)\n"
           "  --input FILE        in a test scene: scripted input, a line each: FRAME press LABEL,\n"
           "                      FRAME tap X Y, FRAME drag X0 Y0 X1 Y1, FRAME spread D, FRAME wheel D\n"
           "                      (pixels from the top left; taps and drags reach the UI's buttons too)\n"
           "  --tool-host HOST    the desktop tool's host when the screen's address field holds none\n"
           "                      (default 127.0.0.1)\n"
           "  --tool-port N       the tool's content server port (default 59477)\n"
           "  --listen ADDR[:N]   where the tool's commands are received (default 127.0.0.1:4444; :0 any)\n"
           "  --listen-port-file F  write the port the commands are received on to F\n"
           "  --pairing-token T   the token the tool puts in every command (16 or more characters);\n"
           "                      without one (here or in Settings/preview_settings.json) no command\n"
           "                      is received\n";
}

void applyPreviewOptions(const PreviewOptions& o, PreviewSettings& s) {
    if (o.toolHost) s.toolHost = *o.toolHost;
    if (o.toolPort) s.toolPort = *o.toolPort;
    if (o.listenAddress) s.listenAddress = *o.listenAddress;
    if (o.listenPort) s.listenPort = *o.listenPort;
    if (o.pairingToken) s.pairingToken = *o.pairingToken;
}

// A variable that is set but empty counts as unset, which avoids a path starting at the root such
// as "/zq_preview".
std::string defaultPreviewPersistentDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zq_preview";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/zq_preview";
    return "zq_preview_data";
}

} // namespace zq::app
