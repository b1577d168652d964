#include "resources/assets/resource_unit_list.h"

namespace zq::Core {

void ResourceUnitList::Add(std::unique_ptr<ResourceUnit> unit) {
    ResourceUnits.push_back(std::move(unit));
    ++AllResourceCount;
}

void ResourceUnitList::BeginLoad() {
    for (auto& u : ResourceUnits) u->BeginLoad([this] { LoadDoneCallBack(); });
}

void ResourceUnitList::Dispose() {
    for (auto& u : ResourceUnits) u->Dispose();
    ResourceUnits.clear();
    AllResourceCount = 0;
    LoadDoneResourceCount = 0;
}

} // namespace zq::Core
