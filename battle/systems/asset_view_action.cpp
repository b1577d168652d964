/*
 * Runs one pooled effect, plus a head effect for some connections, from creation until it goes
 * back to the pool. Init or CreateConnFx fetches the effect, a placement call positions and
 * activates it, and Play schedules its sounds. OnUpdate then follows a bone or stretches a
 * connection, counts the lifetime down and tells the owner when to call Dispose. Dispose gives the
 * effects back after a fade, Clear at once.
 */
#include "battle/systems/asset_view_action.h"

#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "config/effect_cfg.h"
#include "config/sound_device_cfgs.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "world/actors/zq_actor_loader.h"
#include "world/fx/zq_fx_info.h"
#include "world/fx/zq_fx_mgr.h"
#include "world/sound/zq_sound_mgr.h"
#include "world/sound/zq_util_sound.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

// Null when the character or its loader is gone; SetParent and SetFollowPosition then return
// without activating the effect.
Transform* actorRootOf(int actorId) {
    SceneCharacter* c = BattleUnitRegistry::Instance().GetCharacterUnit(actorId);
    if (!c || !c->actorLoader) return nullptr;
    return c->actorLoader->transRoot.get();
}

// The rotation whose forward is dir (up stays up); identity for no direction.
Quaternion lookRotation(Vector3 dir) {
    const float len = dir.magnitude();
    if (len < 1e-6f) return Quaternion::identity();
    dir = dir / len;
    constexpr float kDeg = 180.0f / 3.14159265f;
    // Rounding can push a normalised component slightly past 1, where asin gives NaN, hence the
    // clamp. Straight up gives a pitch of -90, and a direction along x gives a yaw of 90.
    const float pitch = -std::asin(std::clamp(dir.y, -1.0f, 1.0f)) * kDeg;
    const float yaw = std::atan2(dir.x, dir.z) * kDeg;
    return Quaternion::euler(pitch, yaw, 0);
}

// The local pose below parent that gives a world pose.
Vector3 localPoint(Transform* parent, Vector3 world) { return parent ? parent->inverseTransformPoint(world) : world; }
Quaternion localRotation(Transform* parent, Quaternion world) {
    // Solves parent * local = world for local.
    return parent ? Quaternion::inverse(parent->rotation()) * world : world;
}

} // namespace

// The flag reads effectCfg and not cfg, which has been moved from by then, so effectCfg must stay
// declared before OnlyOneExsits.
AssetViewAction::AssetViewAction(std::shared_ptr<const EffectCfg> cfg)
    : effectCfg(std::move(cfg)), OnlyOneExsits(effectCfg && effectCfg->ShowCount() == 2) {}

AssetViewAction::~AssetViewAction() = default;

Transform* AssetViewAction::root() const { return fxInfo ? fxInfo->transRoot.get() : nullptr; }

void AssetViewAction::Init(int id, int sourceId, int target, const std::string& name, float time, float dispearDur,
                           bool createFx, float speed) {
    m_iEffectId = id;
    actorId = sourceId;
    targetId = target;
    m_strAssetName = name;
    m_dispearDur = dispearDur;
    playSpeed = speed;
    if (createFx) {
        fxInfo = ZqFxMgr::Instance().CreateFxFromPool(name, -1);
        // The scene root is only the first parent: SetParent and SetParentByScene replace it,
        // while the other placements keep it.
        fxInfo->SetParent(BattleUnitRegistry::Instance().sceneRoot.get(), {}, Quaternion::identity(), 1);
        fxInfo->RecoveryAlphaControl();
        fxInfo->SetPlaySpeed(speed);
    }
    // A negative time means kUnlimited. The lifetime shrinks with the speed: 3 seconds at speed 2
    // become 1.5.
    m_fStartTime = 0;
    // A speed of 0 leaves an endless lifetime, as the row's speed rule asks.
    m_fLifeTime = m_curLifeTime = (time < 0 ? kUnlimited : time) / speed;
}

// Last step of each placement: the effect becomes active only after its parent and pose are set.
// The scale goes into the record too, since the transform may not be there yet.
void AssetViewAction::finishPlacement() {
    if (!fxInfo) return;
    fxInfo->scale = 1;
    if (Transform* r = root()) r->setLocalScale({1, 1, 1});
    fxInfo->SetActive(true);
}

void AssetViewAction::SetParent(const std::string& boneName, Vector3 pos, Vector3 rot) {
    Transform* actorRoot = actorRootOf(actorId);
    if (!actorRoot || !fxInfo) return;
    m_strBoneName = boneName;
    m_hasBoneName = true;
    Transform* parent = actorRoot->find(boneName);
    if (boneName.empty()) parent = actorRoot;
    // The placement goes through the record, so an effect still loading
    // takes it when it arrives.
    fxInfo->SetParent(parent, pos, Quaternion::euler(rot), 1);
    if (fxInfoHead) fxInfoHead->SetParent(parent, {}, Quaternion::identity(), 1);
    finishPlacement();
}

void AssetViewAction::SetParentByScene(const std::string& boneName, Vector3 pos, Vector3 rot) {
    Transform* effectRoot = BattleUnitRegistry::Instance().sceneEffectRoot.get();
    if (!effectRoot || !fxInfo) return;
    m_strBoneName = boneName;
    m_hasBoneName = true;
    Transform* parent = effectRoot->find(boneName);
    // An anchor that is not found falls back to the effect root, so the effect still shows.
    fxInfo->SetParent(parent ? parent : effectRoot, pos, Quaternion::euler(rot), 1);
    finishPlacement();
}

void AssetViewAction::SetFollowPosition(const std::string& boneName, Vector3 pos, Vector3 rot) {
    Transform* actorRoot = actorRootOf(actorId);
    if (!actorRoot || !fxInfo) return;
    m_strBoneName = boneName;
    m_hasBoneName = true;
    Transform* bone = boneName.empty() ? actorRoot : actorRoot->find(boneName);
    fpos_targetBone = Ref<Transform>(bone);
    fpos_positionOffset = pos;
    // The parent stays as it is, so the effect takes over the bone's position but not its
    // rotation; OnUpdate repeats the position each tick. The offset is added along world axes: a
    // bone at {1, 2, 0} with offset {0, 1, 0} gives {1, 3, 0}.
    Transform* parent = fxInfo->transParent.get();
    const Vector3 world = (bone ? bone->position() : Vector3{}) + pos;
    fxInfo->SetParent(parent, localPoint(parent, world), localRotation(parent, Quaternion::euler(rot)), 1);
    finishPlacement();
}

void AssetViewAction::SetPos(Vector3 pos, Vector3 rot) {
    if (!fxInfo) return;
    fxInfo->SetParent(fxInfo->transParent.get(), pos, Quaternion::euler(rot), 1);
    finishPlacement();
}

void AssetViewAction::SetPosByDir(Vector3 pos, Vector3 rot, Vector3 off) {
    if (!fxInfo) return;
    Transform* parent = fxInfo->transParent.get();
    const Quaternion local = Quaternion::euler(rot);
    const Quaternion world = parent ? parent->rotation() * local : local;
    const Vector3 f = world * Vector3::forward(), r = world * Vector3::right();
    // The offset is read as forward, up and right, with up kept vertical whatever the rotation.
    // Below an unturned parent, a yaw of 90 and an offset of {2, 1, 0} move the effect 2 along x
    // and 1 up.
    fxInfo->SetParent(parent, pos + f * off.x + Vector3{0, off.y, 0} + r * off.z, local, 1);
    finishPlacement();
}

void AssetViewAction::SetConnectTarget(Transform* target, Vector3 offset) {
    con_targetObj = Ref<Transform>(target);
    con_offset = offset;
}

void AssetViewAction::CreateConnFx(const std::string& name, float scaleMin, float scaleMax, float speed,
                                   const std::string& headName) {
    fxInfo = ZqFxMgr::Instance().CreateFxFromPool(name, -1);
    if (Transform* r = root()) {
        // Read before the scale is zeroed, as OnUpdate multiplies the distance by this original
        // scale.
        con_scale_source = r->localScale();
        r->setLocalScale({0, 0, 0});
    }
    fxInfo->SetParent(BattleUnitRegistry::Instance().sceneRoot.get(), {}, Quaternion::identity(), 1);
    // Held at zero until the first tick stretches it, also when it loads later.
    fxInfo->scale = 0;
    fxInfo->RecoveryAlphaControl();
    fxInfo->SetPlaySpeed(playSpeed);
    con_scale_clamp = {scaleMin, scaleMax};
    if (!headName.empty()) fxInfoHead = ZqFxMgr::Instance().CreateFxFromPool(headName, -1);
    moveToTSpeed = speed;
    // Measured before the start is placed: from where the effect was made.
    Transform* sceneRoot = BattleUnitRegistry::Instance().sceneRoot.get();
    const Vector3 start = root() ? root()->position() : sceneRoot ? sceneRoot->position() : Vector3{};
    Transform* end = con_targetObj.get();
    connDist = Vector3::distance((end ? end->position() : Vector3{}) + con_offset, start);
    currConnDist = 0;
}

void AssetViewAction::Play() {
    if (!effectCfg) return;
    auto sounds = effectCfg->GetSoundList();
    // The delays below are divided by the speed, so a speed of 0 or less plays no sounds.
    if (!sounds || playSpeed <= 0) return;
    ZqSequenceMgr* seqs = ZqSequenceMgr::Instance();
    for (const auto& s : *sounds) {
        const int id = s.SoundId();
        const float speedFactor = playSpeed;
        SfxPlayer player = sfxPlayer ? sfxPlayer : SfxPlayer(&ZqUtilSound::PlaySfx);
        // Captures copies and not the view, so a delayed sound does not depend on the view still
        // existing.
        auto play = [id, speedFactor, player](const ZqSequenceParams&) {
            auto row = ZqCfgMgr::GetConfigById<SoundCfg>(id, true);
            if (!row) return;
            Engine* engine = Engine::tryCurrent();
            // The time scale is read when the sound starts, not when it is scheduled. A time scale
            // of 2 and a play speed of 1.5 give 3.
            const float scale = row->SpeedUp() == 1 && engine ? engine->time().timeScale() : 1.0f;
            player(id, row->IsLoop() == 1, row->Volume(), scale * speedFactor, row->RepeatType(), row->Group(),
                   row->Fixedtime(), true);
        };
        // Without a sequence manager nothing could wait for the delay, so the sound plays at once.
        if (!seqs) {
            play(std::nullopt);
            continue;
        }
        auto seq = seqs->CreateSequence();
        seq->Add(s.Delay() / playSpeed, ZqSequenceCallback::from(play));
        seq->Start(false);
    }
}

void AssetViewAction::Stop() {
    if (!effectCfg) return;
    auto sounds = effectCfg->GetSoundList();
    ZqSoundMgr* mgr = ZqSoundMgr::Instance();
    if (!sounds || !mgr) return;
    for (const auto& s : *sounds) {
        auto row = ZqCfgMgr::GetConfigById<SoundCfg>(s.SoundId(), true);
        if (!row) continue;
        // Play keeps no handle to its sounds, so they are stopped by resource.
        if (auto res = row->Res()) mgr->StopSfx(*res);
    }
}

void AssetViewAction::Pause() {
    if (fxInfo) fxInfo->Pause();
    m_onpause = true;
}

void AssetViewAction::Resume() {
    if (fxInfo) fxInfo->Continue();
    m_onpause = false;
}

// Returns true once the lifetime is used up. Pausing halts only the countdown: following and
// stretching come before that test and go on.
bool AssetViewAction::OnUpdate(float dt) {
    Transform* r = root();
    if (Transform* end = con_targetObj.get(); end && r) {
        const Vector3 target = end->position() + con_offset;
        const Vector3 dir = target - r->position();
        r->setRotation(lookRotation(dir));
        float d = dir.magnitude();
        // The connection shoots out before it tracks the real distance. With speed 8, ticks of
        // 0.25 and a connDist of 5 it is drawn at 2, 4 and 6, then at the live distance. A speed
        // of 0 or less shows the full length at once.
        if (currConnDist < connDist && moveToTSpeed > 0) {
            currConnDist += moveToTSpeed * dt;
            d = currConnDist;
        }
        const Vector3 s = con_scale_source;
        const float lo = con_scale_clamp.x, hi = con_scale_clamp.y;
        // Only the thickness is clamped, not the length: a source scale of 1, limits of 0.5 and 2
        // and a distance of 6 give {2, 2, 6}. The max keeps the upper limit from falling below the
        // lower, for which std::clamp is undefined.
        r->setLocalScale({std::clamp(d * s.x, lo, std::max(lo, hi)), std::clamp(d * s.y, lo, std::max(lo, hi)), d * s.z});
        fxInfo->scale = 1;
        if (Transform* head = fxInfoHead ? fxInfoHead->transRoot.get() : nullptr) {
            head->setRotation(r->rotation());
            head->setPosition(r->position() + r->forward() * (d * s.z));
        }
    }
    if (Transform* bone = fpos_targetBone.get(); bone && r) r->setPosition(bone->position() + fpos_positionOffset);
    if (m_onpause) return false;
    // The tick that uses up the lifetime still returns false; the next one that is not paused
    // returns true.
    if (m_curLifeTime > 0) {
        m_curLifeTime -= dt;
        return false;
    }
    m_curLifeTime = 0;
    return true;
}

void AssetViewAction::returnEffects() {
    ZqFxMgr& mgr = ZqFxMgr::Instance();
    if (fxInfo) mgr.DestroyFx(fxInfo, false);
    if (fxInfoHead) mgr.DestroyFx(fxInfoHead, false);
    // Dropping the references makes a second call do nothing, which the fade callback relies on
    // after a Clear.
    fxInfo.reset();
    fxInfoHead.reset();
}

void AssetViewAction::Dispose() {
    // StopFx, the tick and the system's Dispose can all reach the same view; the flag keeps a
    // second call from starting another fade.
    if (disposed_) return;
    disposed_ = true;
    if (!fxInfo) return;
    fxInfo->DoAlphaChange(m_dispearDur);
    ZqSequenceMgr* seqs = ZqSequenceMgr::Instance();
    // No later callback could return the effects, so they go back now.
    if (!seqs) {
        returnEffects();
        return;
    }
    // The view lives until its fade ends, and gives back what it holds then:
    // a Clear meanwhile has already given the effects back.
    auto self = shared_from_this();
    auto seq = seqs->CreateSequence();
    seq->Add(m_dispearDur, ZqSequenceCallback::from([self](const ZqSequenceParams&) { self->returnEffects(); }));
    seq->Start(false);
}

void AssetViewAction::Clear() {
    // Has to come before returnEffects, which drops the reference.
    if (fxInfo) fxInfo->ClearTweenAction();
    returnEffects();
}

} // namespace zq
