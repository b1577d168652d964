#pragma once
#include "resources/assets/resource_unit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zq::Core {

// A window's units: started together, complete when every one has arrived.
class ResourceUnitList {
public:
    std::vector<std::unique_ptr<ResourceUnit>> ResourceUnits;
    std::int32_t AllResourceCount = 0;
    std::int32_t LoadDoneResourceCount = 0;

    bool AllResourcesLoadDone() const { return AllResourceCount == LoadDoneResourceCount; }
    void Add(std::unique_ptr<ResourceUnit> unit);
    void BeginLoad();
    void LoadDoneCallBack() { ++LoadDoneResourceCount; }
    void Dispose();
};

} // namespace zq::Core
