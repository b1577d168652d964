#include "resources/assets/resource_unit_list.h"

#include "resources/pools/zq_object_pool.h"

#include <stdexcept>

namespace zq::Core {

namespace {

// Its units let go even when a disposal failed half way.
void disposeQuietly(ResourceUnitList& l) {
    DisposeQuietly("ResourceUnitList", [&l] { l.Dispose(); });
    l.ResourceUnits.clear();
    l.AllResourceCount = 0;
    l.LoadDoneResourceCount = 0;
}

} // namespace

std::shared_ptr<ResourceUnitList> ResourceUnitList::Get() {
    return ZqFw::ZqObjectPool<ResourceUnitList>::GetShared(disposeQuietly);
}

ResourceUnitList::~ResourceUnitList() { disposeQuietly(*this); }

void ResourceUnitList::Add(std::shared_ptr<ResourceUnit> unit) {
    if (!unit) throw std::invalid_argument("ResourceUnitList.Add: no unit");
    ResourceUnits.push_back(std::move(unit));
    ++AllResourceCount;
}

void ResourceUnitList::BeginLoad() {
    // A copy: a unit's callback may run inside its BeginLoad and change the list.
    auto units = ResourceUnits;
    for (auto& u : units) u->BeginLoad([this] { LoadDoneCallBack(); });
}

void ResourceUnitList::Dispose() {
    for (auto& u : ResourceUnits) u->Dispose();
    ResourceUnits.clear();
    AllResourceCount = 0;
    LoadDoneResourceCount = 0;
}

} // namespace zq::Core
