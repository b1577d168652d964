#pragma once
#include "platform/engine/component.h"

#include <cstdint>

namespace zq {

// Switches the engine's texture mip streaming on at its start, with a memory
// budget and a reduction level, and off again when it is destroyed; only on
// a device that can stream mip levels and while the switch is on.
class StreamingMipmapCtrl : public Component {
public:
    const char* typeName() const override { return "StreamingMipmapCtrl"; }
    void start() override;
    void onDestroy() override;

    // Megabytes.
    std::int32_t memorybudget = 256;
    std::int32_t maxLevelReduction = 2;
    static bool& enableStreamingMipmap();
};

} // namespace zq
