/*
 * Bakes a cube map into a character profile's source file. Parse turns the arguments into Options
 * and Run does the work: it reads the profile text twice, as plain JSON to be written back and as
 * a profile object for the bake tool. The tool runs on an actor in a short-lived engine, and its
 * result is copied into the JSON. The file is written only after the bake has succeeded, so an
 * earlier failure leaves it as it was.
 */
#include "tools/bake_sh/actor_sh_bake.h"

#include "devtools/tools/zq_actor_behaviour_in_editor.h"
#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/data_asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/cubemap.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_profile.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <ostream>

namespace zq {

namespace {

constexpr const char* kProfileSuffix = ".data.json";

// Accepts the text only when the whole of it is one number in T's range. "2" passes, while "2x",
// "+2" and an empty text fail, and so does "-1" for the unsigned seed.
template <class T>
bool number(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end;
}

// The profile's name as the content system gives it: the file name without the kind suffix.
std::string profileName(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    const std::string suffix = kProfileSuffix;
    // "hero.data.json" has 14 characters and the suffix 10, which leaves "hero". A file called
    // just ".data.json" keeps its name, as the strict size test avoids an empty one.
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        name.resize(name.size() - suffix.size());
    return name;
}

} // namespace

std::string ActorSHBake::Usage() {
    return "usage: zq_bake_actor_sh <.cubemap.png> <profile .data.json> [--degree 0..2] [--angle RADIANS] "
           "[--seed N]";
}

std::optional<ActorSHBake::Options> ActorSHBake::Parse(const std::vector<std::string>& args,
                                                       std::string& error) {
    Options o;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--degree" || a == "--angle" || a == "--seed") {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like, so "--angle -0.5" works and
            // "--degree --seed" is reported as not a number. When an option is repeated, the last
            // one wins.
            const std::string& v = args[++i];
            bool ok = false;
            if (a == "--degree") {
                ok = number(v, o.degree);
            } else if (a == "--angle") {
                float f = 0;
                // from_chars also reads "inf" and "nan", which must not get into the bake or the
                // profile.
                ok = number(v, f) && std::isfinite(f);
                o.angle = f;
            } else {
                ok = number(v, o.seed);
            }
            if (!ok) {
                error = a + ": not a number: " + v;
                return std::nullopt;
            }
        } else if (a.starts_with("--")) {
            error = "unknown option " + a;
            return std::nullopt;
        } else {
            files.push_back(a);
        }
    }
    // Only the order tells the two files apart: the cube map comes first, then the profile.
    if (files.size() != 2) {
        error = "expected a cube map and a profile source, got " + std::to_string(files.size()) + " file(s)";
        return std::nullopt;
    }
    o.cubeMapPath = files[0];
    o.profilePath = files[1];
    return o;
}

int ActorSHBake::Run(const Options& options, std::ostream& out, std::ostream& err) {
    auto profileText = readFileText(options.profilePath);
    if (!profileText) {
        err << "zq_bake_actor_sh: cannot read " << options.profilePath << "\n";
        return 1;
    }
    // Kept in its own key order, so that the rewrite changes only the two fields.
    nlohmann::ordered_json source = nlohmann::ordered_json::parse(*profileText, nullptr, false);
    std::shared_ptr<ZqActorProfile> profile;
    try {
        auto asset = content::DataAsset::parse(*profileText);
        profile = ZqActorProfile::FromDataAsset(*asset, profileName(options.profilePath));
    } catch (const std::exception& e) {
        err << "zq_bake_actor_sh: " << options.profilePath << ": " << e.what() << "\n";
        return 1;
    }

    std::shared_ptr<Cubemap> map;
    if (auto bytes = readFileText(options.cubeMapPath)) {
        std::string why;
        // Refuses each request for a neighbouring file, so the map has to decode from its own
        // bytes.
        content::AssetDecoder::SiblingReader none = [](const std::string&) { return std::nullopt; };
        // The cast gives null for an asset of another kind too. A null map does not end the run
        // here: the tool gets it, and its return value decides.
        map = std::dynamic_pointer_cast<Cubemap>(
            content::AssetDecoder::decode(AssetKind::Cubemap, *bytes, none, ImageCaps{}, why));
        if (!map) err << "zq_bake_actor_sh: " << options.cubeMapPath << ": " << why << "\n";
    } else {
        err << "zq_bake_actor_sh: cannot read " << options.cubeMapPath << "\n";
    }

    // Set up before the engine and read after it is gone, so lines logged while the engine shuts
    // down are passed on as well.
    LogCapture log;
    bool baked = false;
    std::shared_ptr<const ZqActorProfile> result;
    {
        EngineOptions engineOptions;
        engineOptions.seed = options.seed;
        Engine engine{engineOptions};
        GameObject& actor = GameObject::create(profile->name);
        actor.addComponent<ZqActorBehaviour>().profile = profile;
        auto& tool = actor.addComponent<ZqActorBehaviourInEditor>();
        tool.cubeMap = map;
        tool.degree = options.degree;
        // Without the option the tool's own EnvAngle stays untouched.
        if (options.angle) tool.EnvAngle = *options.angle;
        baked = tool.CalcCubeSH();
        // This shared pointer keeps the baked profile alive once the engine's scope ends.
        result = tool.actorProfile;
    }
    for (const LogEntry& e : log.entries()) (e.level == LogLevel::Info ? out : err) << e.text << "\n";
    if (!baked || !result || !result->SHParam) return 1;

    auto& fields = source["fields"];
    auto sh = nlohmann::ordered_json::array();
    for (const Vector4& v : *result->SHParam) sh.push_back({v.x, v.y, v.z, v.w});
    fields["SHParam"] = std::move(sh);
    // Taken from the result and not from the options, so that the stored angle belongs to the
    // stored coefficients. A key already in the ordered JSON keeps its place.
    fields["EnvAngle"] = result->EnvAngle;
    if (!writeFileWhole(options.profilePath, source.dump(2) + "\n", ".bake.tmp")) {
        err << "zq_bake_actor_sh: cannot write " << options.profilePath << "\n";
        return 1;
    }
    return 0;
}

} // namespace zq
