// The first-run quality level of the device, from its model, graphics
// processor, processor cores and memory.
#include "config/device_quality.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "world/quality/zq_gfx_mgr.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

namespace {

// Compares as the ordinal text comparison ignoring case does: < 0, 0 or > 0.
int compareIgnoringCase(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // toupper is undefined for negative values, which a plain char above 127 can be, hence the
        // cast.
        const int ca = std::toupper(static_cast<unsigned char>(a[i]));
        const int cb = std::toupper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca - cb;
    }
    // When one text is the start of the other, the shorter sorts first.
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}
bool sortsAfter(std::string_view gpu, std::string_view name) { return compareIgnoringCase(gpu, name) > 0; }
bool has(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The number between the prefix and the first comma ("iPhone10,3": 10).
std::optional<int> modelNumber(std::string_view model, std::string_view prefix) {
    // The model must begin with the prefix, as iosLevel checks; substr throws if the text is
    // shorter than the prefix.
    std::string_view rest = model.substr(prefix.size());
    const std::size_t comma = rest.find(',');
    if (comma == std::string_view::npos || comma == 0) return std::nullopt;
    int n = 0;
    auto [end, ec] = std::from_chars(rest.data(), rest.data() + comma, n);
    // The digits must reach right up to the comma, so "iPhone10x,3" gives no number.
    if (ec != std::errc() || end != rest.data() + comma) return std::nullopt;
    return n;
}

int iosLevel(const std::string& model) {
    for (std::string_view prefix : {std::string_view("iPhone"), std::string_view("iPad")}) {
        // Searching from position 0 backwards matches only at the start of the model.
        if (model.rfind(prefix, 0) != 0) continue;
        auto n = modelNumber(model, prefix);
        if (!n) {
            EngineLog::instance().warning("ZqGfxMgr: the device model \"" + model +
                                          "\" has no number before a comma; quality level 1");
            return 1;
        }
        // For example, "iPhone10,3" gives level 1, "iPhone11,2" level 2 and "iPhone12,1" level 3.
        if (prefix == "iPhone") return *n <= 8 ? 0 : *n <= 10 ? 1 : *n == 11 ? 2 : 3;
        return *n <= 6 ? 0 : *n == 7 ? 1 : *n <= 11 ? 2 : 3;
    }
    // Models with neither prefix get level 1.
    return 1;
}

// Rows A4: the graphics processor's family and generation.
std::optional<int> familyLevel(const std::string& gpu) {
    // The named model itself does not sort after itself: "Adreno (TM) 616" gives 1, while "Adreno
    // (TM) 640" gives 2.
    if (has(gpu, "Adreno"))
        return sortsAfter(gpu, "Adreno (TM) 616") ? 2 : sortsAfter(gpu, "Adreno (TM) 508") ? 1 : 0;
    if (has(gpu, "Mali")) {
        // The family test is needed beside the comparison, because any "Mali-T" name also sorts
        // after "Mali-G76" by its letter.
        if (has(gpu, "Mali-G") && sortsAfter(gpu, "Mali-G76")) return 2;
        if (has(gpu, "Mali-G") && sortsAfter(gpu, "Mali-G51")) return 1;
        if (has(gpu, "Mali-T") && sortsAfter(gpu, "Mali-T760")) return 1;
        return 0;
    }
    if (has(gpu, "PowerVR")) return 1;
    // No value, unlike 0, tells androidLevel to judge by cores and memory.
    return std::nullopt;
}

int androidLevel(const DeviceSettings& device) {
    if (device.graphicsDeviceType == "OpenGLES2") return 0;
    DeviceQuality::Rows rows;
    for (int k = 0; k < DeviceQuality::kLevels; ++k) {
        const int id = DeviceQuality::kFirstRowId + k;
        // A missing record is only logged, and the remaining rows are still read.
        rows[static_cast<std::size_t>(k)] = ZqCfgMgr::GetConfigById<DeviceCfg>(id);
        if (!rows[static_cast<std::size_t>(k)])
            EngineLog::instance().warning("ZqGfxMgr: the device table has no record " + std::to_string(id) +
                                          "; its models and graphics processors are not checked");
    }
    std::optional<int> level = DeviceQuality::Pick(rows, device.deviceModel, device.graphicsDeviceName);
    // The device table has precedence; the family rule only fills in when it finds no match.
    if (!level) level = familyLevel(device.graphicsDeviceName);
    const int cores = device.processorCount, memory = device.systemMemorySize;
    // Level 2 must be backed by more than 4 cores and more than 4096 of memory. With 8 cores and
    // exactly 4096 it drops to 1; other levels pass unchanged.
    if (level) return *level == 2 && !(cores > 4 && memory > 4096) ? 1 : *level;
    // For an unknown graphics processor the weaker of cores and memory decides: 8 cores with 6144
    // give 1, 8 cores with 8192 give 2, and 2 cores give 0 whatever the memory.
    if (cores < 3 || memory <= 3072) return 0;
    if (cores < 5 || memory <= 6144) return 1;
    return 2;
}

} // namespace

// Only computes the level; storing and applying it is left to the caller.
int ZqGfxMgr::DetectQualityLevel() {
    Engine& e = Engine::current();
    const std::string& platform = e.application().platform;
    if (platform == "IPhonePlayer") return iosLevel(e.device().deviceModel);
    if (platform == "Android") return androidLevel(e.device());
    // Other platforms, such as the editor or a desktop build, get level 1 without any device
    // check.
    return 1;
}

} // namespace zq
