// zq_pinpull_bake: the authoring steps of pin-pull level and menu templates,
// run on their sources before packing. Each file is baked in place (or into
// the output given with one input); a refused template changes nothing.
#include "app/pinpull/level_bake.h"
#include "app/pinpull/menu_bake.h"
#include "app/pinpull/particle_bake.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One seed for every bake: a level baked again gets the same particles.
constexpr std::uint32_t kParticleSeed = 1;

constexpr const char* kUsage =
    "usage: zq_pinpull_bake <template.prefab.json>... | zq_pinpull_bake <template.prefab.json> -o <out.prefab.json>\n";

// Particle templates by content address, from the source folder "Assets"
// the level lies in.
zq::app::ParticleBake::TemplateSource templatesBeside(const std::string& level) {
    namespace fs = std::filesystem;
    fs::path assets = fs::absolute(level).parent_path();
    while (!assets.empty() && assets.filename() != "Assets" && assets != assets.root_path()) assets = assets.parent_path();
    return [assets](const std::string& address) -> std::optional<nlohmann::ordered_json> {
        if (assets.filename() != "Assets" || address.find("..") != std::string::npos) return std::nullopt;
        for (const char* ext : {".prefab.json", ".json"}) {
            std::ifstream f(assets / (address + ext));
            if (!f) continue;
            std::stringstream t;
            t << f.rdbuf();
            auto j = nlohmann::ordered_json::parse(t.str(), nullptr, false);
            if (j.is_discarded()) return std::nullopt;
            return j;
        }
        return std::nullopt;
    };
}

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
        if (!zq::app::MenuBake::bake(level, done)) {
            // Particles first: the level's own step then fills their empty fields.
            zq::app::ParticleBake::bake(level, templatesBeside(in), kParticleSeed, done);
            zq::app::LevelBake::bake(level, done);
        }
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
