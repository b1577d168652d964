#pragma once
#include "battle/objects/battle_structs.h"
#include "battle/systems/asset_view_action.h"
#include "battle/systems/recorded_system.h"

#include <string>
#include <utility>
#include <vector>

namespace zq {

// The battle's effect views: effect commands of the core (CreateFx) and
// effect buffs (CreateBuffEffect, also connection effects) become pooled
// effects placed by their EffectCfg row, with sounds, a lifetime and a
// fade-out. One view may stand under several request ids (rows shown once
// per resource, anchor and actor). Every request is also kept in the
// request log. Main thread only.
class AssetActionSystem : public RecordedAgent {
public:
    // The fade of command effects, and of buff effects without their own.
    static constexpr float kDefaultFade = 0.3f;

    AssetActionSystem();
    ~AssetActionSystem() override;

    // Rows 11001 to 11999 show only with highlight (the static state).
    // A request whose id is still registered builds nothing.
    void CreateFx(const CreateBattleObjectStruct& obj, const BoneEffectStruct& data, bool highlight);
    // param[0] is the row id, param[1] (when present) the fade time.
    void CreateBuffEffect(int id, int actorId, int targetId, const std::vector<float>& param, bool highlight,
                          float angle);
    // Ends request id; a shared view ends once all its ids are stopped.
    void StopFx(int id);
    void Pause();
    // Also switches every effect's highlight off.
    void Resume();
    // Gives every effect back at once, without a fade, and forgets all ids.
    void Dispose();
    void OnUpdate(float dt, float timeSinceUpdate) override;

    // The first registered view of that resource, anchor and actor (-1: any).
    AssetViewAction* GetSameEffect(const std::string& assetName, const std::string& boneName, int actorId) const;
    AssetViewAction* View(int id) const;
    // Live ids with their views, in registration order.
    const std::vector<std::pair<int, AssetViewActionPtr>>& effectUIList() const { return effectUIList_; }
    const std::vector<int>& listofeffect() const { return listofeffect_; }

    // What the views play their sounds through; ZqUtilSound::PlaySfx when unset.
    AssetViewAction::SfxPlayer sfxPlayer;

private:
    struct Anchor;
    bool resolveAnchor(const EffectCfg& cfg, int sourceId, bool searchCamp, Anchor& out) const;
    bool shareExisting(const EffectCfg& cfg, const Anchor& anchor, int sourceId, int id);
    bool connect(AssetViewAction& view, const EffectCfg& cfg, const Anchor& anchor, int endId, int startId,
                 Vector3 offset);
    void registerView(int id, AssetViewActionPtr view);
    bool registered(int id) const;

    std::vector<std::pair<int, AssetViewActionPtr>> effectUIList_;
    std::vector<int> listofeffect_;
};

} // namespace zq
