/*
 * Turns a data asset's window list into entries and hands them to ZqUIConfig when the component
 * wakes. FromDataAsset checks the asset's type, then passes each list element with its index to
 * readEntry, which throws at the first bad value, so the caller gets the whole list or nothing.
 * The entries have to be in place before awake runs, since it passes them on there and then.
 */
#include "devtools/tools/dev_scene_ui_config.h"

#include "platform/content/data_asset.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace zq {

namespace {

using nlohmann::json;

ZqUIConfigEntry readEntry(const json& w, std::size_t index) {
    // Opens each message below with the element's place, counted from 0, as in "windows[2].layer
    // is not a number".
    const std::string at = "windows[" + std::to_string(index) + "]";
    if (!w.is_object()) throw std::invalid_argument(at + " is not an object");
    ZqUIConfigEntry e;
    auto name = w.find("name");
    if (name == w.end() || !name->is_string() || name->get<std::string>().empty())
        throw std::invalid_argument(at + " has no name");
    e.name = name->get<std::string>();
    // Each pair ties a key to the field of e it fills: "layer": 2 sets e.layer to {true, 2.0}, and
    // fields without a key stay as constructed.
    const std::pair<const char*, ZqUIConfigEntry::Num*> nums[] = {
        {"uiSize", &e.uiSize},       {"layer", &e.layer}, {"effectIn", &e.effectIn},
        {"effectOut", &e.effectOut}, {"overrideSortingOrder", &e.overrideSortingOrder}};
    const std::pair<const char*, ZqUIConfigEntry::Flag*> flags[] = {
        {"hideOtherWhenOpen", &e.hideOtherWhenOpen}, {"forbidOtherUITouch", &e.forbidOtherUITouch},
        {"needBlurBg", &e.needBlurBg},               {"openUIAdaptive", &e.openUIAdaptive},
        {"asyncLoad", &e.asyncLoad}};
    // Walking the entry's own keys, not the known ones, is what exposes a misspelt key.
    for (const auto& [key, value] : w.items()) {
        if (key == "name") continue;
        bool known = false;
        for (const auto& [k, out] : nums) {
            if (key != k) continue;
            known = true;
            if (!value.is_number() || !std::isfinite(value.get<double>()))
                throw std::invalid_argument(at + "." + key + " is not a number");
            *out = {true, value.get<double>()};
        }
        for (const auto& [k, out] : flags) {
            if (key != k) continue;
            known = true;
            if (!value.is_boolean()) throw std::invalid_argument(at + "." + key + " is not true or false");
            *out = {true, value.get<bool>()};
        }
        if (!known) throw std::invalid_argument(at + " has an unknown key " + key);
    }
    return e;
}

} // namespace

void DevSceneUIConfig::awake() { ZqUIConfig::Instance().InitConfig(entries); }

std::vector<ZqUIConfigEntry> DevSceneUIConfig::FromDataAsset(const content::DataAsset& data) {
    if (data.type != kDataType)
        throw std::invalid_argument("a data asset of the type " + data.type + ", not " + kDataType);
    auto windows = data.fields.find("windows");
    // A missing list means no windows.
    if (windows == data.fields.end()) return {};
    if (!windows->is_array()) throw std::invalid_argument("windows is not a list");
    std::vector<ZqUIConfigEntry> out;
    for (std::size_t i = 0; i < windows->size(); ++i) out.push_back(readEntry((*windows)[i], i));
    return out;
}

} // namespace zq
