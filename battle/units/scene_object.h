#pragma once
#include "battle/units/movable_object.h"

#include <memory>

namespace zq {

class ZqFxInfo;

// A skill unit (a projectile or another moving skill object): a pooled
// effect whose root is the unit's scene object. It does not turn by
// itself; a bone update's End removes it.
class SceneObject : public MovableObject {
public:
    std::shared_ptr<ZqFxInfo> _visualObj;

    // Made by SceneUnitFactory once the effect has its root.
    SceneObject(const CreateBattleObjectStruct& record, std::shared_ptr<ZqFxInfo> effect, std::string assetName);

    // Hands the effect back to the pool; the unit keeps its references.
    void Destroy(float delay) override;
    void OnUpdate(float dt) override;
    void Lerp(float) override {}
    void PlayAnimation(const std::string& animName, float exitTime) override;
    void PauseAnimation() override;
    void ResumeAnimation() override;
    void SetHighlight(bool show) override;
    void SetScale(float sX, float sZ) override;
    void UpdateBoneState(UpdateObjectStateType state, const BoneEffectStruct& data) override;
};

} // namespace zq
