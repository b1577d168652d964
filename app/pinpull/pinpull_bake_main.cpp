// zq_pinpull_bake: the authoring steps of pin-pull level and menu templates,
// run on their sources before packing. Each file is baked in place (or into
// the output given with one input); a refused template changes nothing.
#include "app/pinpull/level_bake.h"
#include "app/pinpull/menu_bake.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* kUsage =
    "usage: zq_pinpull_bake <template.prefab.json>... | zq_pinpull_bake <template.prefab.json> -o <out.prefab.json>\n";

bool bakeFile(const std::string& in, const std::string& out) {
    std::ifstream file(in);
    std::stringstream text;
    text << file.rdbuf();
    if (!file) {
        std::fprintf(stderr, "zq_pinpull_bake: %s: cannot read it\n", in.c_str());
        return false;
    }
    nlohmann::ordered_json level = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (level.is_discarded()) {
        std::fprintf(stderr, "zq_pinpull_bake: %s: not JSON\n", in.c_str());
        return false;
    }
    std::vector<std::string> done;
    try {
        // A template with the menu's panels is a menu; any other must be a level.
        if (!zq::app::MenuBake::bake(level, done)) zq::app::LevelBake::bake(level, done);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zq_pinpull_bake: %s: %s\n", in.c_str(), e.what());
        return false;
    }
    // Written beside, then renamed over: a failed write leaves the source whole.
    const std::string temp = out + ".bake.tmp";
    {
        std::ofstream o(temp, std::ios::trunc);
        o << level.dump(1) << "\n";
        if (!o.flush()) {
            std::fprintf(stderr, "zq_pinpull_bake: %s: cannot write it\n", temp.c_str());
            std::filesystem::remove(temp);
            return false;
        }
    }
    std::filesystem::rename(temp, out);
    for (const std::string& d : done) std::printf("pinpull_bake: %s: %s\n", in.c_str(), d.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help") {
        std::printf("%s", kUsage);
        return args.empty() ? 2 : 0;
    }
    if (args.size() == 3 && args[1] == "-o") return bakeFile(args[0], args[2]) ? 0 : 1;
    bool ok = true;
    for (const std::string& in : args) {
        if (in.rfind('-', 0) == 0) {
            std::fprintf(stderr, "zq_pinpull_bake: unknown option %s\n%s", in.c_str(), kUsage);
            return 2;
        }
        ok = bakeFile(in, in) && ok;
    }
    return ok ? 0 : 1;
}
