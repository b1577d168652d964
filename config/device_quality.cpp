/*
 * Scans the device rows twice, first all levels for the exact model name and then all levels for a
 * GPU name, so a model match at level 3 beats a GPU match at level 0.
 */
#include "config/device_quality.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace zq {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    // std::tolower needs a value that fits unsigned char, so the lambda takes the byte as one; a
    // negative char would be undefined behaviour.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

} // namespace

std::optional<int> DeviceQuality::Pick(const Rows& rows, std::string_view deviceModel,
                                       std::string_view gpuName) {
    for (int k = 0; k < kLevels; ++k) {
        const auto& row = rows[static_cast<std::size_t>(k)];
        if (!row) continue;
        for (int j = 0, n = row->AndroidLength(); j < n; ++j)
            if (row->GetAndroid(j) == deviceModel) return k;
    }
    const std::string gpu = lower(gpuName);
    for (int k = 0; k < kLevels; ++k) {
        const auto& row = rows[static_cast<std::size_t>(k)];
        if (!row) continue;
        for (int j = 0, n = row->GraphicsNameLength(); j < n; ++j) {
            auto name = row->GetGraphicsName(j);
            if (name && gpu.find(lower(*name)) != std::string::npos) return k;
        }
    }
    return std::nullopt;
}

} // namespace zq
