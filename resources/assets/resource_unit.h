#pragma once
#include "platform/engine/asset.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zq::Core {

// Runs dispose where no error may leave (a destructor, a return to a pool):
// the asset layer may have been reset under the holder (a restart), and then
// nothing is held any more; the error is logged as a warning naming who.
void DisposeQuietly(const char* who, const std::function<void()>& dispose);

// One template a window wants loaded before it shows: a resource type and
// name of ZqResMgr and the object that wants it.
class ResourceUnit {
public:
    std::int32_t ResType = 0;
    std::string ResName;
    std::function<void()> LoadDoneCallBack;
    // The loaded template's root object; empty until it arrives, and again after Dispose.
    std::shared_ptr<GameObject> Resource;
    Ref<GameObject> Delegator;

    bool Loaded() const { return Resource != nullptr; }
    // Whether this unit's load holds a reference on its address (also when
    // the asset was no template), given back by Dispose.
    bool HoldsReference() const { return holds_; }

    // A unit from ZqObjectPool<ResourceUnit>, shared by its holders (a list,
    // a script): when the last of them lets go it is disposed, forgets its
    // callback, owner and running loads, and goes back to the pool.
    static std::shared_ptr<ResourceUnit> Get(std::int32_t resType, const std::string& resName,
                                             GameObject* delegator);
    void BeginLoad(std::function<void()> done);
    void OnLoadSuccess(const std::shared_ptr<Asset>& asset);
    void Dispose();
    // What a unit going back to its pool forgets: the callback (it may point
    // into a list that is gone), the owner and the loads still running, whose
    // holds go back when they arrive. Also disposes it.
    void Recycle();

private:
    bool holds_ = false;
    bool disposed_ = false;
    // Loads that were started and have not arrived; their holds are given
    // back on arrival when the unit was disposed meanwhile.
    std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

public:
    ResourceUnit() = default;
    ~ResourceUnit();
    ResourceUnit(const ResourceUnit&) = delete;
    ResourceUnit& operator=(const ResourceUnit&) = delete;
};

} // namespace zq::Core
