/*
 * Shows one battle character: its pose, its animations and the position of its head bar. Commands
 * arrive through PlayAnimation, the setters and the base class's update dispatch, and mostly act
 * on the actor loader. Run and stand are a blend of the animator's speed parameter, which
 * PlayAnimation sets up and OnUpdate carries out, next to the turn and the head-bar event. Calls
 * that need the loader or the animator do nothing without one.
 */
#include "battle/units/scene_character.h"

#include "battle/units/battle_unit_registry.h"
#include "config/model_cfg.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/events/zq_event_mgr.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_mgr.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {
constexpr int kHeadBarEvent = 3006; // BATTLE_HEADBAR_POS
constexpr float kBlendEpsilon = 0.001f;
constexpr float kUiParamFloor = 0.01f;

// The parameters every battle frame sets, hashed once.
int speedParam() {
    static const int h = Animator::StringToHash(ZqActorLoader::strSpeedPara);
    return h;
}
int uiParam() {
    static const int h = Animator::StringToHash(ZqActorLoader::strUiPara);
    return h;
}
} // namespace

SceneCharacter::SceneCharacter(const CreateBattleObjectStruct& record, std::shared_ptr<ZqActorLoader> actor,
                               std::shared_ptr<const ModelCfg> model, GameObject* root)
    : actorLoader(std::move(actor)), modelCfg(std::move(model)) {
    // Comes before setPos3d, which has no effect while the unit lacks a transform.
    attach(root);
    guid = record.Id;
    _targetPos = {record.position[0], record.height, record.position[1]};
    // The transform is not turned here. _timeDirCount starts at the largest float, so the first
    // Lerp counts the turn as over and writes this angle, unless a direction update has come
    // before.
    m_fTargetDir = record.angleY;
    setPos3d(_targetPos);
    m_respawn = record.respawn;
    m_CampType = record.campType;
    m_IsSummoneder = record.respawn == 0;
}

Animator* SceneCharacter::animator() const { return actorLoader ? actorLoader->animator.get() : nullptr; }

// The bare words count as well: "skill" has 5 characters and "attack" has 6, each one more than
// its limit.
bool SceneCharacter::IsSkillOrAttack(const std::string& n) {
    return (n.size() > 4 && n.starts_with("skill")) || (n.size() > 5 && n.starts_with("attack"));
}

void SceneCharacter::PlayAnimation(const std::string& animName, float exitTime) {
    Animator* a = animator();
    if (!a) return;
    // Through the loader, which gives this speed back after a pause.
    actorLoader->SetAnimatorSpeed((speed != 1 && IsSkillOrAttack(animName)) ? speed : 1.0f);
    // Idle resets the playback speed and leaves the blend as it is; it starts no clip.
    if (animName == "idle") return;
    if (animName == "run") {
        if (a->getFloat(uiParam()) > kUiParamFloor) a->setFloat(uiParam(), 0);
        // Run starts no clip either: the speed parameter moves from its present value to 1, so a
        // change in the middle of a blend does not jump.
        m_fCurParaValue = a->getFloat(speedParam());
        m_fTargetParaValue = 1;
        m_fAnimationLerpCount = 0;
        return;
    }
    // Other clips bring the speed parameter down to 0 while they play. Hurt leaves the blend
    // alone, so a running character goes on running under it.
    if (animName != "hurt") {
        m_fCurParaValue = a->getFloat(speedParam());
        m_fTargetParaValue = 0;
        m_fAnimationLerpCount = 0;
    }
    actorLoader->PlayAnim(animName, exitTime, 0);
}

void SceneCharacter::PauseAnimation() {
    if (actorLoader) actorLoader->PauseAnim();
}

void SceneCharacter::ResumeAnimation() {
    if (actorLoader) actorLoader->ContinueAnim();
}

void SceneCharacter::SetHighlight(bool show) {
    if (show == _highlight) return;
    _highlight = show;
    if (actorLoader) actorLoader->SetHighlight(show, true);
}

void SceneCharacter::SetScale(float sX, float sZ) {
    auto* root = actorLoader ? actorLoader->transRoot.get() : nullptr;
    // Only width and depth are commanded; the present height scale is kept.
    if (root) root->setLocalScale({sX, root->localScale().y, sZ});
}

void SceneCharacter::SetSubObjActive(int modelId, bool isActive) {
    // The sub-object is the actor's child named by that model's resource.
    auto* root = actorLoader ? actorLoader->transRoot.get() : nullptr;
    auto row = ZqCfgMgr::GetConfigById<ModelCfg>(modelId, true);
    if (!root || !row) return;
    const std::string name = row->ResName().value_or("");
    GameObject* found = nullptr;
    // The first transform with the name is switched and the search ends; without a match nothing
    // changes.
    for (Transform* t : root->gameObject().getComponentsInChildren<Transform>(true))
        if (t->gameObject().name() == name) {
            found = &t->gameObject();
            break;
        }
    if (found) found->setActive(isActive);
}

void SceneCharacter::Reset() {
    if (actorLoader) ZqActorMgr::Instance().ClearActorLoaderOnHoldSequence(actorLoader);
}

void SceneCharacter::Destroy(float delay) {
    if (!actorLoader) return;
    ZqActorMgr::Instance().DestroyActor(actorLoader);
    // Only a summoned unit's own game object is destroyed here, after the loader's actor.
    if (m_IsSummoneder)
        if (auto* g = gameObject()) destroy(*g);
    MovableObject::Destroy(delay);
}

void SceneCharacter::sendHeadBar() {
    if (!modelCfg) return;
    // The view counts from 1 and the heights from 0, so view 1 reads height 0. A view the model
    // has no height for sends no event.
    const int view = BattleUnitRegistry::Instance().cameraViewType - 1;
    if (view < 0 || view >= modelCfg->HeightLength()) return;
    *headPos_ = pos3d();
    headPos_->y += modelCfg->GetHeight(view);
    // The payload is camp, id and position, in that order. The array and the position are written
    // over at each send instead of being made anew.
    auto& d = *m_EventPosData;
    d[0] = Value(static_cast<int>(m_CampType));
    // Summoned units all have a respawn value of 0, which could not tell them apart, so they send
    // their guid.
    d[1] = Value(m_IsSummoneder ? guid : m_respawn);
    d[2] = Value::box(headPos_);
    ZqEventMgr::Instance().SendEvent(kHeadBarEvent, Value::box(m_EventPosData));
}

void SceneCharacter::OnUpdate(float dt) {
    if (!transform()) return;
    sendHeadBar();
    Lerp(dt);
    // Compares the blend's start with its target, neither of which changes as it runs, so the end
    // value goes on being written after the blend is over.
    if (std::fabs(m_fCurParaValue - m_fTargetParaValue) > kBlendEpsilon) {
        m_fAnimationLerpCount += dt;
        if (Animator* a = animator()) {
            // From 0 to 1, half the duration gives 0.5; the cap holds the value at the target once
            // the time has passed.
            const float k = std::min(m_fAnimationLerpCount / m_fAnimationLerpDuration, 1.0f);
            a->setFloat(speedParam(), m_fCurParaValue + (m_fTargetParaValue - m_fCurParaValue) * k);
        }
    }
}

} // namespace zq
