#pragma once
#include "core/common/zq_singleton.h"
#include "resources/prefabs/zq_prefab_info.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zq {

class GameObject;

// Hands out instances of object templates loaded by name through the asset
// facade. Instances taken with LoadPrefabFromPool go back into a pool per
// name when released and are given out again for that name; the idle-expiry
// pass destroys those idle for more than PREFAB_LIFT_TIME seconds of game
// time, removing at most one emptied name per pass. Main thread only.
class ZqPrefabMgr : public ZqSingleton<ZqPrefabMgr> {
public:
    static constexpr float PREFAB_LIFT_TIME = 60.0f;
    using TextCallback = std::function<void(const std::string&)>;
    using InfoCallback = std::function<void(const ZqPrefabInfoPtr&)>;

    // A new record (released by destruction), returned at once; the object
    // comes with the success callback.
    ZqPrefabInfoPtr LoadPrefab(const std::string& resName, TextCallback assetNotReadyAction = {},
                               InfoCallback assetLoadSuccessAction = {},
                               TextCallback assetLoadFailAction = {}, bool forceAsync = false);
    // An idle pooled record of that name (its object reused, the success
    // callback run before the call returns) or a fresh one; pooled on release.
    ZqPrefabInfoPtr LoadPrefabFromPool(const std::string& resName, TextCallback assetNotReadyAction = {},
                                       InfoCallback assetLoadSuccessAction = {},
                                       TextCallback assetLoadFailAction = {}, bool forceAsync = false);
    // Releases an instance: a record still without its object is only marked
    // (its template is given back when it arrives); forceDestroy destroys;
    // otherwise its release type decides.
    void DestroyPrefab(const ZqPrefabInfoPtr& prefabInfo, bool forceDestroy = false);
    // The idle-expiry pass.
    void FixedUpdate();

    ZqPrefabInfoPtr GetFreePrefabInfo(const std::string& resName);
    // Touches no state of the manager, so a completion arriving after the
    // manager was replaced is still sound.
    static void OnPrefabLoadDone(const std::shared_ptr<GameObject>& obj, const ZqPrefabInfoPtr& info,
                                 const std::string& resName);

    const std::map<std::string, std::vector<ZqPrefabInfoPtr>>& pool() const { return _dicPoolPrefab; }
    // How many expiry passes have run (the entry component's cadence).
    std::int64_t expiryPasses() const { return passes_; }

private:
    void DoLoadPrefab(const ZqPrefabInfoPtr& info, const std::string& resName, TextCallback notReady,
                      InfoCallback success, TextCallback fail, bool forceAsync);

    std::map<std::string, std::vector<ZqPrefabInfoPtr>> _dicPoolPrefab;
    std::int64_t passes_ = 0;
};

} // namespace zq
