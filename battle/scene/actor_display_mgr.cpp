/*
 * Runs the battle display component: it fades the camera mask and keeps three lists of battle
 * commands for replay. start() finds the mask and its material, and ShowCameraMask does nothing
 * until both are set. Commands enter through AddRecord, stamped with game time, and
 * PlayBattleRecord turns each non-empty list into a sequence that calls the scene manager's static
 * functions again. The lists, their warning flags, the names and the replay functions share one
 * index order: create, update, remove.
 */
#include "battle/scene/actor_display_mgr.h"

#include "battle/scene/world_scene_mgr.h"
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/material_tween.h"
#include "platform/media/tween_manager.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "world/sound/zq_sound_mgr.h"

#include <string>

namespace zq {

namespace {

// Indexed by RecordList's numeric value, so the order must match the enumeration.
constexpr const char* kListNames[3] = {"create", "update", "remove"};

// Without an engine each record is stamped 0, so a replay of such records has no gaps between
// commands.
float gameTime() {
    Engine* engine = Engine::tryCurrent();
    return engine ? static_cast<float>(engine->time().time()) : 0.0f;
}

} // namespace

void ActorDisplayMgr::awake() { SetInstance(this); }

// A missing main camera or "Mask" child leaves both members unset and raises no error. The very
// short fade at the end brings the tint to the hidden colour.
void ActorDisplayMgr::start() {
    Camera* main = Camera::main();
    Transform* mask = main ? main->transform().find("Mask") : nullptr;
    if (!mask) return;
    m_tranCameraMask = mask;
    mask->gameObject().setActive(true);
    mask->setLocalScale({1, 1, 1});
    if (Renderer* r = mask->gameObject().getComponent<Renderer>()) maskMater = r->material();
    FadeTo(vStartColor, kStartFadeSeconds);
}

void ActorDisplayMgr::ShowCameraMask(bool show) {
    if (!m_tranCameraMask.get() || !maskMater) return;
    if (ZqSoundMgr* sound = ZqSoundMgr::Instance()) sound->PlayBgmAndEnvChange(kFadeSeconds, show);
    FadeTo(show ? vEndColor : vStartColor, kFadeSeconds);
}

// A fade under way is not stopped: the new one starts from wherever the tint
// stands when it first samples.
void ActorDisplayMgr::FadeTo(Vector4 to, float seconds) {
    if (!maskMater) return;
    const Color target{to.x, to.y, to.z, to.w};
    TweenManager* tweens = TweenManager::current();
    // With no tween manager the tint jumps straight to the target and the duration is ignored.
    if (!tweens) {
        maskMater->SetColor(kTint, target);
        return;
    }
    tweens->Play(MaterialTween::DOColor(maskMater, kTint, target, seconds));
}

// ---- battle records ----

void ActorDisplayMgr::AddRecord(RecordList which, const Value& items) {
    const auto i = static_cast<std::size_t>(which);
    auto& list = records_[i];
    // The cap applies to each list separately, so a full update list does not stop create commands
    // from being recorded. The warning flag is per list too and is reset by ClearRecords.
    if (list.size() >= recordCap) {
        if (!capWarned_[i]) {
            capWarned_[i] = true;
            EngineLog::instance().warning("ActorDisplayMgr: the " + std::string(kListNames[i]) +
                                          " record list is full (" + std::to_string(recordCap) +
                                          "); later commands are not recorded");
        }
        return;
    }
    list.push_back({gameTime(), items});
}

void ActorDisplayMgr::ClearRecords() {
    for (auto& list : records_) list.clear();
    capWarned_ = {};
}

void ActorDisplayMgr::PlayBattleRecord() {
    ZqSequenceMgr* mgr = ZqSequenceMgr::Instance();
    if (!mgr) {
        EngineLog::instance().error("PlayBattleRecord: no sequence manager; nothing is replayed");
        return;
    }
    // The first create record is time zero for all three lists. If it came at 12.0, an update
    // recorded at 12.5 is scheduled at 0.5, which keeps the lists aligned with each other.
    const float t0 = records_[0].empty() ? 0.0f : records_[0].front().msgTime;
    using Twin = void (*)(const Value&);
    // Entry i replays records_[i]; reordering this table alone would send commands to the wrong
    // function.
    static constexpr Twin twins[3] = {&WorldSceneMgr::CreateGameObj, &WorldSceneMgr::UpdateGameObj,
                                      &WorldSceneMgr::RemoveGameObj};
    for (std::size_t i = 0; i < records_.size(); ++i) {
        if (records_[i].empty()) continue;
        // The replay records itself again as it runs: walk a copy.
        const std::vector<BattleRecord> list = records_[i];
        auto seq = mgr->CreateSequence();
        const Twin twin = twins[i];
        for (const BattleRecord& r : list) {
            Value items = r.objData;
            // The function pointer and the items are captured by value because the callback can
            // run after this loop and its local copy are gone.
            seq->Add(r.msgTime - t0, ZqSequenceCallback::from([twin, items](const ZqSequenceParams&) { twin(items); }));
            seq->Start(false);
        }
    }
}

// With centre (0,0,0), radius 2, p1 (4,0,0) and p2 (0,0,4), the midpoint is (2,0,2) and the result
// is about (1.41,0,1.41).
Vector3 ActorDisplayMgr::GetCirclePoint(Vector3 circleCen, float radius, Vector3 p1, Vector3 p2) {
    const Vector3 mid = (p1 + p2) * 0.5f;
    return circleCen + (mid - circleCen).normalized() * radius;
}

} // namespace zq
