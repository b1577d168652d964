#pragma once
#include "config/sound_device_cfgs.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

namespace zq {

// The first-run graphics quality level from the device table.
class DeviceQuality {
public:
    // The row of quality level k is the device row with id kFirstRowId + k.
    static constexpr int kFirstRowId = 10;
    static constexpr int kLevels = 4;
    using Rows = std::array<std::shared_ptr<DeviceCfg>, kLevels>;

    DeviceQuality() = delete;

    // Level k (0 lowest .. 3 highest) of the first row whose Android list
    // holds the model exactly; failing that, of the first row with a
    // GraphicsName entry contained in the GPU name, ignoring ASCII case;
    // none when neither matches. Missing rows are skipped.
    static std::optional<int> Pick(const Rows& rows, std::string_view deviceModel, std::string_view gpuName);
};

} // namespace zq
