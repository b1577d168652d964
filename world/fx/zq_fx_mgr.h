#pragma once
#include "core/common/zq_singleton.h"
#include "platform/engine/ref.h"
#include "world/fx/zq_fx_info.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class GameObject;

// An effect going into or out of the pool, as a watcher (the app's media
// console) hears of it: taken (a parked instance, or a new one to load),
// parked on release or by a preload, or dropped by the sweep; with how many
// instances of the name are parked after it.
struct FxPoolMove {
    enum class Kind { TakenParked, TakenNew, Parked, Expired };
    Kind kind = Kind::TakenNew;
    std::string fxName;
    std::size_t parked = 0;
};

// The effect service: effects from object templates of resource type FX by
// name, handed out as records at once and instantiated when the template
// arrives; released effects of release type Recovery are parked per name
// and reused, and parked ones nobody takes within FX_LIFE_TIME seconds go in
// the sweep (FixedUpdate, every fifth frame from the entry component).
class ZqFxMgr : public ZqSingleton<ZqFxMgr> {
public:
    static constexpr float FX_LIFE_TIME = 40.0f;
    using TextCallback = std::function<void(const std::string&)>;
    using InfoCallback = std::function<void(const ZqFxInfoPtr&)>;

    ZqFxInfoPtr CreateFx(const std::string& resName, float autoReleaseDuration = -1,
                         TextCallback assetNotReadyAction = {}, InfoCallback assetLoadSuccessAction = {},
                         TextCallback assetLoadFailAction = {}, bool forceAsync = false);
    ZqFxInfoPtr CreateFxFromPool(const std::string& resName, float autoReleaseDuration = -1,
                                 TextCallback assetNotReadyAction = {}, InfoCallback assetLoadSuccessAction = {},
                                 TextCallback assetLoadFailAction = {}, bool forceAsync = false);
    // Loads the listed templates; with doInstantiate parks one instance of
    // each name not parked yet (under its object's name); onFinished once
    // every name is done. An empty list never calls back.
    void PreLoadFx(const std::vector<std::string>& listFxName, std::function<void()> onFinished,
                   bool doInstantiate);
    void DestroyFx(const ZqFxInfoPtr& fxInfo, bool forceDestroy = false);
    void FixedUpdate();

    ZqFxInfoPtr GetFreeFxInfo(const std::string& fxName);
    void OnFxLoadDone(const std::shared_ptr<GameObject>& obj, const ZqFxInfoPtr& info, const std::string& resName,
                      const InfoCallback& assetLoadSuccessAction);

    const std::map<std::string, std::vector<ZqFxInfoPtr>>& pool() const { return _dicPoolFx; }
    Transform* allFxRoot() const { return transAllFxRoot.get(); }
    // How many sweeps ran, for the callers' cadence.
    std::int64_t expiryPasses() const { return passes_; }
    // Told of every pool move while set.
    std::function<void(const FxPoolMove&)> onPoolMove;

private:
    friend class ZqSingleton<ZqFxMgr>;
    ZqFxMgr();
    void load(const ZqFxInfoPtr& info, const std::string& resName, TextCallback notReady, InfoCallback success,
              TextCallback fail, bool forceAsync);
    void park(const ZqFxInfoPtr& info);
    void report(FxPoolMove::Kind kind, const std::string& fxName);

    std::map<std::string, std::vector<ZqFxInfoPtr>> _dicPoolFx;
    Ref<Transform> transAllFxRoot;
    std::int64_t passes_ = 0;
};

} // namespace zq
