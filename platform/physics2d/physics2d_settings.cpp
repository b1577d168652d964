/*
 * Edits the layer matrix and loads the settings from JSON. applyPhysics2DSettingsJson fills a copy
 * and assigns it as its last step, so an exception thrown through bad leaves the caller's settings
 * untouched. Matrix entries are removed through ignoreLayerCollision, which keeps both halves
 * equal.
 */
#include "platform/physics2d/physics2d_settings.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>

namespace zq {

using nlohmann::json;

void Physics2DSettings::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || b < 0 || a >= kLayerCount || b >= kLayerCount) return;
    // Changes bit j of row i. For layers 2 and 5 the two calls change bit 5 of row 2 and bit 2 of
    // row 5.
    auto set = [&](int i, int j) {
        auto& m = collisionMasks[static_cast<std::size_t>(i)];
        if (ignore)
            m &= ~(1u << j);
        else
            m |= 1u << j;
    };
    set(a, b);
    set(b, a);
}

namespace {

[[noreturn]] void bad(const std::string& what) {
    throw std::invalid_argument("physics 2D settings: " + what);
}

int layerNumber(const json& v, const std::string& where) {
    if (!v.is_number_integer()) bad(where + " is not a layer number");
    const auto n = v.get<long long>();
    if (n < 0 || n >= Physics2DSettings::kLayerCount) bad(where + " is not a layer 0..31");
    return static_cast<int>(n);
}

int layerNumber(const std::string& key) {
    std::size_t used = 0;
    int n = -1;
    try {
        n = std::stoi(key, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // stoi stops at the first character that is no digit, so "3x" gives used 1 against a size of 2
    // and is refused. A key that makes stoi throw, such as "x", leaves n at -1.
    if (used != key.size() || n < 0 || n >= Physics2DSettings::kLayerCount)
        bad("layerCollisionMatrix key \"" + key + "\" is not a layer 0..31");
    return n;
}

int iterations(const json& v, const char* name) {
    // The range is checked as long long, before the value is narrowed to int.
    if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 1000)
        bad(std::string(name) + " is not a whole number 1..1000");
    return v.get<int>();
}

} // namespace

void applyPhysics2DSettingsJson(Physics2DSettings& settings, std::string_view jsonText) {
    json j = json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) bad("not a JSON object");
    Physics2DSettings out = settings;
    if (auto it = j.find("gravity"); it != j.end()) {
        if (!it->is_array() || it->size() != 2 || !(*it)[0].is_number() || !(*it)[1].is_number())
            bad("gravity is not [x, y]");
        out.gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
    }
    if (auto it = j.find("velocityIterations"); it != j.end())
        out.velocityIterations = iterations(*it, "velocityIterations");
    if (auto it = j.find("positionIterations"); it != j.end())
        out.positionIterations = iterations(*it, "positionIterations");
    if (auto it = j.find("autoSimulation"); it != j.end()) {
        if (!it->is_boolean()) bad("autoSimulation is not true or false");
        out.autoSimulation = it->get<bool>();
    }
    if (auto it = j.find("layerCollisionMatrix"); it != j.end()) {
        if (!it->is_object()) bad("layerCollisionMatrix is not an object");
        // A given matrix starts from all pairs colliding, not from the old masks; the rows then
        // take pairs away.
        out.collisionMasks.fill(0xffffffffu);
        for (auto& [key, list] : it->items()) {
            const int a = layerNumber(key);
            if (!list.is_array()) bad("layerCollisionMatrix \"" + key + "\" is not a list of layers");
            std::uint32_t with = 0;
            for (auto& v : list) with |= 1u << layerNumber(v, "layerCollisionMatrix \"" + key + "\"");
            // The row "1": [0, 1] makes layer 1 ignore layers 2 to 31, and them ignore it. A later
            // row cannot bring a pair back.
            for (int b = 0; b < Physics2DSettings::kLayerCount; ++b)
                if (!((with >> b) & 1u)) out.ignoreLayerCollision(a, b);
        }
    }
    settings = out;
}

} // namespace zq
