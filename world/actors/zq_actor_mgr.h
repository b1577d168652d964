#pragma once
#include "core/common/idle_expiry_pass.h"
#include "core/common/zq_singleton.h"
#include "core/sequence/zq_sequence_item.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class GameObject;
class ZqActorLoader;

// The character service: creates actors by model id, handing out their
// records at once; loads templates (resource type Character) that no parked
// actor of the name can stand for; parks destroyed actors per resource name
// and destroys those idle for more than 30 s of level time. Also keeps the
// two registries the scripts fill at start.
class ZqActorMgr : public IdleExpiryPass, public ZqSingleton<ZqActorMgr> {
public:
    // Seconds a parked actor stays before the sweep destroys it.
    static constexpr float ACTOR_LIFT_TIME = 30.0f;
    static constexpr int kCharacterType = 7;
    // The model row a tool's actor takes when its id is not in the table.
    static constexpr int kToolModelId = 9999;

    std::vector<std::string> listDynamicBoneAnim;
    // Parked actors per resource name, in parking order.
    std::map<std::string, std::vector<std::shared_ptr<ZqActorLoader>>> _dicPoolActor;

    // Type bit -> the name fragment that marks the type's materials, in bit order.
    static const std::map<int, std::string>& dicDefaultMatTypeName();
    // The first name registered for a type stays.
    static void RegisterDefaultMatType(int type, const std::string& name);
    // Appends the names (a script's array; none for nil).
    void InitDynamicBoneSetting(const std::vector<std::string>& names);

    std::shared_ptr<ZqActorLoader> CreateActor(int modelId, bool forceAsync, bool isInCardUI, bool usePostprocess);
    std::shared_ptr<ZqActorLoader> CreateBattleActor(int modelId, bool forceAsync);
    std::shared_ptr<ZqActorLoader> CreateActorWeapon(int modelId, bool forceAsync);
    std::shared_ptr<ZqActorLoader> CreateActorByTool(int modelId, const std::string& resName);
    void DestroyActor(const std::shared_ptr<ZqActorLoader>& loader);
    void ClearActorLoaderOnHoldSequence(const std::shared_ptr<ZqActorLoader>& loader);
    void RegistSequenceGoingToDestroy(const std::shared_ptr<ZqActorLoader>& loader, float delay,
                                      ZqSequenceCallback callback, ZqSequenceParams parameters);
    void ClearActorPool();
    // The expiry sweep, every fifth frame.
    void FixedUpdate();

    std::shared_ptr<ZqActorLoader> GetFreeActorLoader(const std::string& name);

private:
    enum class Variant { Ordinary, Battle, Weapon };
    std::shared_ptr<ZqActorLoader> Create(int modelId, bool forceAsync, Variant variant, bool isInCardUI,
                                          bool usePostprocess);
    void DoLoadActor(const std::shared_ptr<ZqActorLoader>& loader, const std::string& resName, bool forceAsync);
    void OnActorLoadDone(const std::shared_ptr<GameObject>& tpl, const std::shared_ptr<ZqActorLoader>& loader,
                         const std::string& resName);
};

} // namespace zq
