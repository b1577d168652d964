/*
 * Applies changes to the simulated screen and device settings and records what was asked of them.
 * Resolution requests and texture format queries are logged before they are judged, so refused
 * ones show up as well. Device values can also be overlaid from a JSON text, where each known key
 * is checked for its type before it replaces a field.
 */
#include "platform/engine/settings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace zq {

const char* orientationName(ScreenOrientation o) {
    switch (o) {
    case ScreenOrientation::Portrait:
        return "Portrait";
    case ScreenOrientation::PortraitUpsideDown:
        return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft:
        return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight:
        return "LandscapeRight";
    case ScreenOrientation::AutoRotation:
        return "AutoRotation";
    }
    // Reached only by a value outside the named ones, such as a cast integer.
    return "?";
}

void ScreenSettings::SetResolution(int w, int h, bool full) {
    resolutionRequests.push_back({w, h, full});
    if (w < 1 || h < 1) return;
    // The safe area keeps its share of the screen: going from width 1000 to 500 gives sx 0.5, so x
    // 100 and width 800 become 50 and 400. This must come before width and height are overwritten.
    // An old size of 0 gives factor 1 instead of a division by zero.
    const float sx = width > 0 ? static_cast<float>(w) / static_cast<float>(width) : 1.0f;
    const float sy = height > 0 ? static_cast<float>(h) / static_cast<float>(height) : 1.0f;
    safeArea = Rect{safeArea.x * sx, safeArea.y * sy, safeArea.width * sx, safeArea.height * sy};
    width = w;
    height = h;
    fullScreen = full;
}

bool DeviceSettings::SupportsTextureFormat(const std::string& format) {
    textureFormatQueries.push_back(format);
    // The match is exact, including upper and lower case.
    return std::find(supportedTextureFormats.begin(), supportedTextureFormats.end(), format) !=
           supportedTextureFormats.end();
}

// An absent key leaves its field as it was, and unknown keys are ignored. Fields are written in
// the order of the calls below, so a throw at one key leaves the earlier ones already changed.
void applyDeviceSettingsJson(DeviceSettings& d, std::string_view jsonText) {
    using nlohmann::json;
    // With exceptions off, malformed text yields a discarded value, which is not an object, so it
    // ends in the same invalid_argument as a wrong top-level type.
    json j = json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (!j.is_object()) throw std::invalid_argument("device settings: not a JSON object");
    auto text = [&](const char* key, std::string& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_string())
            throw std::invalid_argument(std::string("device settings: ") + key + " is not a text");
        out = j[key].get<std::string>();
    };
    auto integer = [&](const char* key, int& out) {
        if (!j.contains(key)) return;
        const json& v = j[key];
        // The range is tested on the wide type before the cast: 3000000000 is refused rather than
        // narrowed. A number written as 3.0 is refused too, since it parses as floating point.
        if (!v.is_number_integer() || v.get<long long>() < -2147483648LL || v.get<long long>() > 2147483647LL)
            throw std::invalid_argument(std::string("device settings: ") + key +
                                        " is not a 32-bit whole number");
        out = static_cast<int>(v.get<long long>());
    };
    auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key)) return;
        if (!j[key].is_boolean())
            throw std::invalid_argument(std::string("device settings: ") + key + " is not true or false");
        out = j[key].get<bool>();
    };
    text("deviceModel", d.deviceModel);
    text("deviceName", d.deviceName);
    text("operatingSystem", d.operatingSystem);
    integer("systemMemorySize", d.systemMemorySize);
    integer("processorCount", d.processorCount);
    integer("processorFrequency", d.processorFrequency);
    text("graphicsDeviceName", d.graphicsDeviceName);
    text("graphicsDeviceType", d.graphicsDeviceType);
    integer("graphicsMemorySize", d.graphicsMemorySize);
    integer("graphicsShaderLevel", d.graphicsShaderLevel);
    flag("supportsInstancing", d.supportsInstancing);
    flag("supportsMipStreaming", d.supportsMipStreaming);
    flag("touchScreenKeyboard", d.touchScreenKeyboard);
    integer("touchScreenKeyboardHeight", d.touchScreenKeyboardHeight);
    // Without this test an absent key would leave name empty, and the search below would throw.
    if (j.contains("internetReachability")) {
        std::string name;
        text("internetReachability", name);
        const std::pair<const char*, NetworkReachability> names[] = {
            {"NotReachable", NetworkReachability::NotReachable},
            {"ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork},
            {"ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork},
            {"ReachableOther", NetworkReachability::ReachableOther}};
        auto it = std::find_if(std::begin(names), std::end(names), [&](auto& p) { return name == p.first; });
        if (it == std::end(names))
            throw std::invalid_argument("device settings: unknown internetReachability " + name);
        d.internetReachability = it->second;
    }
    auto texts = [&](const char* key, std::vector<std::string>& out) {
        if (!j.contains(key)) return;
        const json& v = j[key];
        if (!v.is_array()) throw std::invalid_argument(std::string("device settings: ") + key + " is not a list");
        // Collected aside so that a bad entry leaves the old list whole: with ["a", 5] the throw
        // comes before out is touched. A good list replaces the old one instead of adding to it,
        // and an empty one clears it.
        std::vector<std::string> items;
        for (const json& f : v) {
            if (!f.is_string())
                throw std::invalid_argument(std::string("device settings: an entry of ") + key + " is not a text");
            items.push_back(f.get<std::string>());
        }
        out = std::move(items);
    };
    texts("supportedTextureFormats", d.supportedTextureFormats);
    texts("microphoneDevices", d.microphoneDevices);
}

} // namespace zq
