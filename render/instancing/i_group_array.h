#pragma once
#include <string>

namespace zq::EasyGPUInstancing {

class RendererAsset;

// One per-instance shader array of a group, written whole into the asset's
// property block under its key.
class IGroupArray {
public:
    virtual ~IGroupArray() = default;
    virtual void setArrayKey(const std::string& key) = 0;
    // Sets the usable length and allocates that many zeroed entries.
    virtual void setInitCapacity(int capacity) = 0;
    virtual void OnCapacityIncreased(int newCapacity) = 0;
    virtual void SyncData(RendererAsset* asset) = 0;
    virtual void Dispose() = 0;
};

} // namespace zq::EasyGPUInstancing
