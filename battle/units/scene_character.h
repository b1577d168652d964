#pragma once
#include "battle/units/movable_object.h"
#include "platform/media/animator.h"

#include <memory>
#include <vector>

namespace zq {

class ModelCfg;
class ZqActorLoader;

// A hero or monster of the battle: a battle actor below its root object (a
// respawn point, or for a summoned character an object of its own). Sends
// its head-bar position each step (event 3006) and blends the animator's
// "speed" parameter between run and the other animations. Its animations
// play, pause and resume through the actor loader, so that the animation's
// effects, sounds and material steps come with them and a freeze holds them.
class SceneCharacter : public MovableObject {
public:
    static constexpr float kBlendSeconds = 0.2f;

    CharacterCampType m_CampType = CharacterCampType::Friendly;
    bool m_IsSummoneder = false;
    int m_respawn = 0;
    std::shared_ptr<ZqActorLoader> actorLoader;
    // Camp, id and head position: made once and refilled for every event.
    std::shared_ptr<std::vector<Value>> m_EventPosData = std::make_shared<std::vector<Value>>(3);
    float m_fAnimationLerpDuration = kBlendSeconds;
    float m_fAnimationLerpCount = 0;
    float m_fCurParaValue = 0;
    float m_fTargetParaValue = 0;
    std::shared_ptr<const ModelCfg> modelCfg;

    // Made by SceneUnitFactory, which has placed root and actor.
    SceneCharacter(const CreateBattleObjectStruct& record, std::shared_ptr<ZqActorLoader> actor,
                   std::shared_ptr<const ModelCfg> model, GameObject* root);

    std::shared_ptr<ZqActorLoader> GetEntity() const { return actorLoader; }
    CharacterCampType GetCampType() const { return m_CampType; }
    // The animator of the loaded actor; null before it has loaded.
    Animator* animator() const;

    void Destroy(float delay) override;
    void Reset() override;
    // dt is the frame's scaled time.
    void OnUpdate(float dt) override;
    void PlayAnimation(const std::string& animName, float exitTime) override;
    void PauseAnimation() override;
    void ResumeAnimation() override;
    void SetHighlight(bool show) override;
    void SetPlaySpeed(float value) override { speed = value; }
    void SetScale(float sX, float sZ) override;
    void SetSubObjActive(int modelId, bool isActive) override;

    // A name of more than 4 characters beginning "skill", or of more than 5
    // beginning "attack".
    static bool IsSkillOrAttack(const std::string& animName);

private:
    void sendHeadBar();
    // The head position the event carries, reused as its array is.
    std::shared_ptr<Vector3> headPos_ = std::make_shared<Vector3>();
};

} // namespace zq
