/*
 * Holds the table of 32 layer names and turns names into layer numbers and bit masks. Construction
 * fills in the built-in names first, then lays the package's list over them. GetMask reaches the
 * table through NameToLayer, so it reads the current engine's names.
 */
#include "platform/render/layer_mask.h"

#include "platform/base/file_text.h"
#include "platform/base/log.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace zq {

LayerNames::LayerNames(Engine& engine) {
    names_[0] = "Default";
    names_[1] = "TransparentFX";
    names_[2] = "Ignore Raycast";
    names_[4] = "Water";
    names_[5] = "UI";
    const std::string package = engine.application().streamingAssetsPath;
    if (package.empty()) return;
    const std::string file = package + "/Settings/layers.json";
    if (auto text = readFileText(file)) {
        try {
            // A bad list is logged and the names set above stay as they were, since applyJson
            // checks the whole list before it writes.
            applyJson(*text);
        } catch (const std::exception& e) {
            EngineLog::instance().error(file + ": " + e.what());
        }
    }
}

const std::string& LayerNames::name(int layer) const {
    // Static because a reference to it is returned and must outlive the call.
    static const std::string none;
    return layer >= 0 && layer < 32 ? names_[static_cast<std::size_t>(layer)] : none;
}

void LayerNames::setName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) names_[static_cast<std::size_t>(layer)] = std::move(name);
}

int LayerNames::layer(std::string_view name) const {
    // Unnamed layers hold "", so without this an empty name would match the first of them.
    if (name.empty()) return -1;
    for (int i = 0; i < 32; ++i)
        if (names_[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

void LayerNames::applyJson(std::string_view text) {
    auto j = nlohmann::json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded() || !j.is_array() || j.size() > 32)
        throw std::invalid_argument("the layer names are not a list of at most 32 texts");
    for (auto& n : j)
        if (!n.is_string()) throw std::invalid_argument("the layer names are not a list of texts");
    // An empty entry keeps the name already there: ["", "", "", "Ground"] changes layer 3 alone.
    for (std::size_t i = 0; i < j.size(); ++i)
        if (!j[i].get<std::string>().empty()) names_[i] = j[i].get<std::string>();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    // With the built-in names, {"Water", "UI"} gives 1 << 4 | 1 << 5 = 48.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1 << l;
    return mask;
}

} // namespace zq
