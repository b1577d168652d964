#pragma once
#include "resources/assets/resource_unit.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace zq::Core {

// A window's units: started together, complete when every one has arrived.
// The units are shared with whoever else holds them (a script); a unit goes
// back to its pool when its last holder lets go.
class ResourceUnitList {
public:
    std::vector<std::shared_ptr<ResourceUnit>> ResourceUnits;
    std::int32_t AllResourceCount = 0;
    std::int32_t LoadDoneResourceCount = 0;

    // A list from ZqObjectPool<ResourceUnitList>, shared by its holders: when
    // the last of them lets go it is disposed (its units' templates given
    // back, the units let go) and goes back to the pool.
    static std::shared_ptr<ResourceUnitList> Get();

    bool AllResourcesLoadDone() const { return AllResourceCount == LoadDoneResourceCount; }
    // A null unit is refused (std::invalid_argument).
    void Add(std::shared_ptr<ResourceUnit> unit);
    void BeginLoad();
    void LoadDoneCallBack() { ++LoadDoneResourceCount; }
    void Dispose();

    ResourceUnitList() = default;
    // Its units' callbacks point here: a list that goes disposes them first.
    ~ResourceUnitList();
    ResourceUnitList(const ResourceUnitList&) = delete;
    ResourceUnitList& operator=(const ResourceUnitList&) = delete;
};

} // namespace zq::Core
