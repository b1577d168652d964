// ZqActorLoader's animation: the animator, and the timed steps the model row
// attaches to an animation name, all on the one animation sequence.
#include "config/model_cfg.h"
#include "config/sound_device_cfgs.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/sequence/zq_sequence.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/tween_manager.h"
#include "platform/render/renderer.h"
#include "world/actors/actor_play_log.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/sound/zq_sound_mgr.h"
#include "world/sound/zq_util_sound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zq {

namespace {

// Turns an animation name into animator parameters plus a set of timed side effects. PlayAnim
// drops what the previous animation left pending, drives the animator, fills a fresh sequence with
// the model row's effects, sounds, mesh hides and material changes, starts it, and then passes the
// name on to the sub-actors. Death effects run on sequences of the actor manager instead, so a
// later PlayAnim does not stop them. Steps look up the behaviour, root and animator when they run,
// because the actor's object can go away while they wait.
constexpr const char* kHurt = "hurt";
constexpr const char* kDead = "dead";
constexpr const char* kDissolve = "_dissolve";
// The sink of a model without death entries: 3 units down over 5 s, from 3 s.
constexpr float kSinkDelay = 3, kSinkDepth = 3, kSinkTime = 5;
constexpr int kSink = 1, kDissolveType = 2;
// Compared with MatType of a material entry. An entry with another value still plays its clips,
// but no material is changed or attached first.
constexpr int kChangeBase = 1, kAttach = 2;

// Wraps a loader action as a sequence step. The step holds the loader weakly: the loader owns its
// sequence, so a strong pointer here would form a cycle and keep both alive. If the loader is gone
// when the step is due, nothing happens. The action runs later, so it must capture by value.
template <class F>
ZqSequenceCallback step(const std::shared_ptr<ZqActorLoader>& self, F f) {
    std::weak_ptr<ZqActorLoader> weak = self;
    return ZqSequenceCallback::from([weak, f](const ZqSequenceParams&) {
        if (auto l = weak.lock()) f(*l);
    });
}

} // namespace

// Raises the epoch so that effects still on their way count as late, then stops the steps and
// gives the arrived effects back. The stopped sequence stays in _animSequence, so the pointer
// being set does not mean that an animation is running.
void ZqActorLoader::StopAnimSequence() {
    ++animFxEpoch_;
    if (_animSequence) _animSequence->Stop();
    ZqFxMgr* fx = ZqFxMgr::TryInstance();
    for (auto& info : _listAnimFx)
        if (fx) fx->DestroyFx(info, false);
    _listAnimFx.clear();
}

// Switches each renderer object whose name equals the entry's mesh name, so several objects
// sharing the name change together. Does nothing without a behaviour or a mesh name.
void ZqActorLoader::ShowAnimHides(const FAnimHide& entry, bool show) {
    ZqActorBehaviour* b = actorBehaviour.get();
    const auto mesh = entry.Mesh();
    if (!b || !mesh) return;
    for (auto& r : b->listRenderer)
        if (Renderer* x = r.get(); x && x->gameObject().name() == *mesh) x->gameObject().setActive(show);
}

void ZqActorLoader::ResetTransRootPosition(const std::string& animName, float exitTime) {
    (void)exitTime;
    // The root stays where it is for the first animation, for a repeat of the same one and for
    // "hurt". Going from "attack" to "skill" puts it back at the local origin; going from "attack"
    // to "hurt" does not.
    if (_curPlayingAnimName.empty() || animName == _curPlayingAnimName || animName == kHurt) return;
    if (Transform* root = transRoot.get()) root->setLocalPosition({0, 0, 0});
}

void ZqActorLoader::PlayAnim(const std::string& animName, float exitTime, float fxDelay) {
    Animator* a = animator.get();
    // Returning here leaves the previous animation's sequence and effects running, since nothing
    // has been stopped yet.
    if (!a || freezeForbidAniState) return;
    if (_animSequence) {
        StopAnimSequence();
        // The steps that would show these meshes again went with the stopped sequence. With a hide
        // at 0.5 s and a show at 1.2 s, a new animation at 0.8 s would otherwise leave the mesh
        // hidden.
        for (const FAnimHide& entry : _listAnimHide) ShowAnimHides(entry, true);
        _listAnimHide.clear();
    }
    _animSequence = NewSequence();
    // Requires the loader to be owned by a shared_ptr; shared_from_this throws otherwise.
    auto self = shared_from_this();

    auto trigger = [&] {
        // Must come before the name is stored, because it compares the new name with the previous
        // one.
        ResetTransRootPosition(animName, exitTime);
        _curPlayingAnimName = animName;
        a->SetTrigger(animName);
        ActorPlayLog::record(resName, "trigger " + animName);
    };
    // In battle, "run" and "idle" only set the speed parameter, to 1 and 0. Neither they nor
    // "campaign", "win" and "dead" update _curPlayingAnimName, so "attack", "run", "attack" counts
    // as a repeat and does not recentre the root.
    if (isBattle) {
        if (animName == "run") {
            a->SetFloat(strSpeedPara, 1);
        } else if (animName == "campaign") {
            a->SetFloat(strSpeedPara, 1);
            a->SetTrigger(animName);
            ActorPlayLog::record(resName, "trigger " + animName);
        } else {
            a->SetFloat(strSpeedPara, 0);
            if (animName == "win" || animName == kDead) {
                // The sign of exitTime picks the state: 0 or more switches the flag on, a negative
                // value switches it off.
                a->SetBool(animName, exitTime >= 0);
                ActorPlayLog::record(resName, animName + (exitTime >= 0 ? " on" : " off"));
            } else if (animName != "idle") {
                trigger();
            }
        }
    } else if (animName != "idle") {
        trigger();
        if (Transform* bone = transDynamicBone.get()) {
            const auto& names = ZqActorMgr::Instance().listDynamicBoneAnim;
            const bool off = std::find(names.begin(), names.end(), animName) != names.end();
            // Listed animations switch the bone off and others switch it back on. This also brings
            // the bone back when a new animation stopped the sequence before its timed step ran.
            bone->gameObject().setActive(!off);
            // The state playing when the call is made: the trigger takes effect at the next step.
            if (off && a->layerCount() > 0)
                _animSequence->Add(a->GetCurrentAnimatorStateInfo(0).length, step(self, [](ZqActorLoader& l) {
                                       if (Transform* b = l.transDynamicBone.get()) b->gameObject().setActive(true);
                                   }));
        }
    }

    CheckPlayDeadAnimation(animName);
    if (modelCfg) {
        CreateEffectList(modelCfg->GetAnimFx(animName), FxTarget::Anim, _animSequence, nullptr, fxDelay);
        if (const auto* sounds = modelCfg->GetAnimSound(animName))
            for (const FAnimSound& s : *sounds) {
                const int id = s.SoundId();
                _animSequence->Add(s.Delay(), step(self, [id](ZqActorLoader& l) { l.PlaySoundStep(id); }));
            }
        if (auto hides = modelCfg->GetAnimHideList())
            for (const FAnimHide& h : *hides) {
                if (h.Anim() != animName) continue;
                _animSequence->Add(h.HideTime(), step(self, [h](ZqActorLoader& l) { l.ShowAnimHides(h, false); }));
                _animSequence->Add(h.ShowTime(), step(self, [h](ZqActorLoader& l) { l.ShowAnimHides(h, true); }));
                // Remembered so that the next PlayAnim can show the mesh again if it interrupts
                // this one.
                _listAnimHide.push_back(h);
            }
    }
    PlayMatAnim(animName, _animSequence);
    // Started only after the effect, sound, hide and material steps have been added.
    _animSequence->Start(false);
    if (dicSubActor)
        for (auto& [id, sub] : *dicSubActor) {
            (void)id;
            if (sub) sub->PlayAnim(animName, 0, 0);
        }
}

void ZqActorLoader::PlaySoundStep(int soundId) {
    auto row = ZqCfgMgr::GetConfigById<SoundCfg>(soundId);
    if (!row) {
        EngineLog::instance().warning("ZqActorLoader " + resName + ": no sound " + std::to_string(soundId));
        return;
    }
    // Read when the step runs, so a speed change after PlayAnim still counts. With SpeedUp 1, an
    // animator speed of 1.5 and a time scale of 2 give a sound speed of 3.
    float speed = animator.get() ? animator.get()->speed : 1.f;
    if (row->SpeedUp() == 1)
        if (Engine* e = Engine::tryCurrent()) speed *= e->time().timeScale();
    ZqUtilSound::PlaySfx(row->Id(), false, 1, speed, 1, 0, -1, true);
    char what[160];
    std::snprintf(what, sizeof what, "sound %d %s speed %.2f", row->Id(), row->Res().value_or("").c_str(), speed);
    ActorPlayLog::record(resName, what);
    if (auto res = row->Res();
        res && std::find(listCachedSoundName.begin(), listCachedSoundName.end(), *res) == listCachedSoundName.end())
        listCachedSoundName.push_back(*res);
}

// With a sequence passed in, the caller has to start it, as PlayAnim does. Only a sequence made
// here is started here, and _animSequence does not refer to it, so StopAnimSequence leaves it
// running.
void ZqActorLoader::PlayMatAnim(const std::string& animName, std::shared_ptr<ZqSequence> sequence) {
    const auto entries = modelCfg ? modelCfg->GetAnimMaterialList() : std::nullopt;
    if (!entries) return;
    const bool own = !sequence;
    if (own) sequence = NewSequence();
    auto self = shared_from_this();
    for (const FAnimMaterial& m : *entries) {
        if (m.AnimName() != animName) continue;
        const std::string mat = m.MatName().value_or("");
        const int type = m.MatType();
        const std::vector<std::string> clips = m.GetMatAnimNameList().value_or(std::vector<std::string>{});
        sequence->Add(m.StartTime(), step(self, [mat, type, clips](ZqActorLoader& l) {
                          // The material is put in place before its clips are played on it.
                          if (type == kChangeBase) l.ChangeMaterialByMeshName(mat, -1, "");
                          else if (type == kAttach) l.AttachMatToMesh(mat, -1, "");
                          l.PlayMeshMatAni(mat, clips, 1);
                          std::string what = type == kChangeBase ? "material change " : type == kAttach ? "material attach " : "material clips on ";
                          what += mat;
                          for (const std::string& c : clips) what += " " + c;
                          ActorPlayLog::record(l.resName, what);
                      }));
        sequence->Add(m.EndTime(), step(self, [](ZqActorLoader& l) {
                          if (ZqActorBehaviour* b = l.actorBehaviour.get()) b->ClearAttachMat();
                          ActorPlayLog::record(l.resName, "material clear");
                      }));
    }
    if (own) sequence->Start(false);
}

void ZqActorLoader::CheckPlayDeadAnimation(const std::string& animName) {
    if (animName != kDead) return;
    ZqActorMgr& mgr = ZqActorMgr::Instance();
    auto self = shared_from_this();
    const auto entries = modelCfg ? modelCfg->GetDeadEffectList() : std::nullopt;
    // A row without a death list gets the default sink, which starts after 3 s and ends at 8 s. A
    // list that is present but empty schedules nothing.
    if (!entries) {
        mgr.RegistSequenceGoingToDestroy(self, kSinkDelay, step(self, [](ZqActorLoader& l) {
                                             l.DoDeadEffect(kSink, "", "", kSinkTime);
                                         }),
                                         std::nullopt);
        return;
    }
    for (const FDeadEffect& d : *entries) {
        const int type = d.DeadEffectType();
        const std::string mesh = d.Mesh().value_or(""), trigger = d.Trigger().value_or("");
        const float delay = d.Delay();
        mgr.RegistSequenceGoingToDestroy(self, delay, step(self, [type, mesh, trigger, delay](ZqActorLoader& l) {
                                             l.DoDeadEffect(type, mesh, trigger, delay);
                                         }),
                                         std::nullopt);
    }
}

// Needs both the behaviour and the root when it runs, and returns quietly if either is gone. Types
// other than 1 and 2 have no effect.
void ZqActorLoader::DoDeadEffect(int deadType, const std::string& meshName, const std::string& triggerName,
                                 float deadDelay) {
    (void)meshName;
    (void)deadDelay;
    ZqActorBehaviour* b = actorBehaviour.get();
    Transform* root = transRoot.get();
    if (!b || !root) return;
    if (deadType == kSink) {
        if (TweenManager* tweens = TweenManager::current())
            // Marked with the root, so that StopScale and the destroy stop the sink.
            tweens->DOLocalMoveY(*root, root->localPosition().y - kSinkDepth, kSinkTime)->SetTarget(root);
        ActorPlayLog::record(resName, "death: sink");
    } else if (deadType == kDissolveType) {
        b->ChangeMeshAttMat(kDissolve, -1, "");
        b->PlayAnimationAttMesh(kDissolve, {triggerName}, "", 1);
        ActorPlayLog::record(resName, "death: dissolve, clip " + triggerName);
    }
}

void ZqActorLoader::SetAnimatorSpeed(float speed) {
    Animator* a = animator.get();
    if (!a) return;
    // Stored in both places because PauseAnim overwrites the animator's own speed with 0. After
    // SetAnimatorSpeed(1.5), a pause and a continue bring back 1.5.
    a->speed = speed;
    AnimatorSpeed = speed;
}

// Sequence, effects and animator are halted together so that pending steps stay in time with the
// pose. ContinueAnim must resume the same three.
void ZqActorLoader::PauseAnim() {
    if (_animSequence) _animSequence->Pause();
    for (auto& info : _listAnimFx)
        if (info) info->Pause();
    if (Animator* a = animator.get()) a->speed = 0;
}

void ZqActorLoader::ContinueAnim() {
    if (_animSequence) _animSequence->Continue();
    for (auto& info : _listAnimFx)
        if (info) info->Continue();
    if (Animator* a = animator.get()) a->speed = AnimatorSpeed;
}

float ZqActorLoader::GetCurAnimLeftTime() const {
    const Animator* a = animator.get();
    if (!a || a->layerCount() == 0) return 0;
    const AnimatorStateInfo s = a->GetCurrentAnimatorStateInfo(0);
    // The whole part of normalizedTime counts finished cycles, so only the fraction matters. A
    // length of 2 s at 3.25 leaves 2 - 2 * 0.25 = 1.5 s; exactly on a whole number, the full
    // length is returned.
    return s.length - s.length * std::fmod(s.normalizedTime, 1.f);
}

// Goes through the sounds of the model row for all its animations, whether or not they were
// started, and stops them by resource name. Ids without a sound row or a resource are skipped.
void ZqActorLoader::StopAllSound() {
    ZqSoundMgr* sounds = ZqSoundMgr::Instance();
    const auto entries = modelCfg ? modelCfg->GetAnimSoundList() : std::nullopt;
    if (!sounds || !entries) return;
    for (const FAnimSound& s : *entries)
        if (auto row = ZqCfgMgr::GetConfigById<SoundCfg>(s.SoundId()))
            if (auto res = row->Res()) sounds->StopSfx(*res);
}

} // namespace zq
