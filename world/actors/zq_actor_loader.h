#pragma once
#include "config/sub_tables.h"
#include "platform/base/delegate.h"
#include "platform/base/value.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "world/fx/zq_fx_mgr.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class Animator;
class Material;
class ModelCfg;
class Transform;
class ZqActorBehaviour;
class ZqSequence;

// The record of one actor: what the actor manager hands out at once, before
// the character's object exists. Placement, layer, order, highlight, default
// materials and the load-finish callback are stored and applied when the
// object arrives (OnLoadDone); Recovery resets the record for the pool.
// Shared with the scripts: it stays valid after the manager drops it.
class ZqActorLoader : public std::enable_shared_from_this<ZqActorLoader> {
public:
    using ActorLoadFinishDelegate = Delegate<void(const std::shared_ptr<ZqActorLoader>&, const Value&)>;

    // Keeps a material's render queue while its actor is highlighted.
    static constexpr const char* KeyRQ = "OldRQ";
    static constexpr const char* strUiPara = "ui";
    static constexpr const char* strSpeedPara = "speed";
    // Parked when reset with more than this; forgotten otherwise.
    static constexpr float kParkThreshold = 0.001f;
    static constexpr float kSmallestScale = 0.05f;
    static constexpr float kLargestScale = 2.0f;

    int modelId = 0;
    std::shared_ptr<const ModelCfg> modelCfg;
    Ref<Transform> transRoot;
    Ref<Animator> animator;
    Ref<Transform> transParent;
    std::string resName;
    // Every delayed sequence registered for the actor and not yet run out:
    // all of them stop when the actor is destroyed.
    std::vector<std::shared_ptr<ZqSequence>> destroyToClearSequence;
    bool isBattle = false;
    bool isInCardUI = false;
    bool usePostprocess = false;
    // Sub-actors by model id; none when the model has none, and after a reset.
    std::optional<std::map<int, std::shared_ptr<ZqActorLoader>>> dicSubActor;
    Ref<Transform> transDynamicBone;
    int sortingOrder = -1;
    int defaultMatTypeMask = 0;
    // Effects shown with the model; released by the reset and by the next load.
    std::vector<ZqFxInfoPtr> listModelFxInfo;
    Ref<ZqActorBehaviour> actorBehaviour;
    int highlightState = 0;
    float lifeTime = 0;
    bool markAsDestroyed = false;
    // Sound names animation steps started; the reset stops them.
    std::vector<std::string> listCachedSoundName;
    // While set, PlayAnim does nothing.
    bool freezeForbidAniState = false;
    // The speed ContinueAnim gives the animator back.
    float AnimatorSpeed = 1;

    void Init(std::shared_ptr<const ModelCfg> cfg, bool battle);
    void SetParent(Transform* parent, bool forceUpdate, Vector3 offset, Vector3 rot, float scale);
    // The parent is the battle core's object (virId, type); an id it does not
    // hold leaves the placement waiting, with a warning.
    void SetParentById(std::uint32_t virId, int type, bool forceUpdate, Vector3 offset, Vector3 rot, float scale);
    // Registers the root's object in the battle core's map as an instance node.
    void RegisterTRootToGameObj(std::uint32_t virId);
    void SetCallback(ActorLoadFinishDelegate handler, const Value& param);
    void SetLayer(int layer);
    void SetOrderInLayer(int order);
    void SetHighlight(bool show, bool battle);
    void SetDefaultMat(int matType);
    void RefreshDefaultMat(int matType);
    void OnLoadDone(Transform* root);
    void CreateSubActor();
    // An effect of the effect table under the actor's root, from the effect
    // pool; the caller owns it. None (with a warning) before the load or for
    // an id the table lacks.
    ZqFxInfoPtr CreateActorEffect(int effectId, ZqFxMgr::TextCallback notReady, ZqFxMgr::InfoCallback success,
                                  ZqFxMgr::TextCallback fail);
    void SetSubObjActive(int subModelId, bool isActive);
    void HideAllMesh(bool hide);
    void HideActorMesh(const std::vector<std::string>& names, bool hide);
    int RegistNewScaleList(float scaleValue);
    void UnregistScaleValue(int id);
    // Tweens the root's scale to the wanted scale (clamped to 0.05..2).
    void DoScale(float time);
    // Kills the root's tweens where they are.
    void StopScale();
    void RecoveryScale();
    float wantToScaleValue() const { return m_wantToScaleValue; }
    void Recovery(float recoveryTime);

    // Forwarded to the actor behaviour; they need a loaded actor.
    std::string AttachMatToMesh(const std::string& matName, int matcount, const std::string& meshName);
    std::string ChangeMaterialByMeshName(const std::string& matName, int matcount, const std::string& meshName);
    void PlayMeshMatAni(const std::string& matName, const std::vector<std::string>& animationName, float playSpeed);
    void PauseMeshMatAni(const std::string& meshName);
    void ResumeMeshMatAni(const std::string& meshName);
    void RecoveryBaseMat();
    void ClearAttachMat();
    void InitMatAniItem();

    // The animator's float parameter; 0 without an animator.
    float AnimatorGetFloat(const std::string& name) const;
    void AnimatorSetFloat(const std::string& name, float value);

    // Animation: one sequence per actor carries the steps the model row
    // attaches to the animation (effects on bones, sounds, hides, material
    // changes); the next PlayAnim or the reset stops it with its pending steps.
    void PlayAnim(const std::string& animName, float exitTime, float fxDelay);
    // Schedules the animation's material changes on the sequence, or on one
    // of its own that it starts when none is given.
    void PlayMatAnim(const std::string& animName, std::shared_ptr<ZqSequence> sequence);
    // "dead" schedules the death effects (through the manager's death sequences).
    void CheckPlayDeadAnimation(const std::string& animName);
    // 1 sinks the root 3 units over 5 s; 2 dissolves the materials.
    void DoDeadEffect(int deadType, const std::string& meshName, const std::string& triggerName, float deadDelay);
    void SetAnimatorSpeed(float speed);
    void PauseAnim();
    void ContinueAnim();
    // Seconds left in the current cycle of the state on layer 0.
    float GetCurAnimLeftTime() const;
    void StopAllSound();
    void SetFreezeForbidAniState(bool isForbid) { freezeForbidAniState = isForbid; }
    const std::string& curPlayingAnimName() const { return _curPlayingAnimName; }
    const std::shared_ptr<ZqSequence>& animSequence() const { return _animSequence; }
    const std::vector<ZqFxInfoPtr>& animFx() const { return _listAnimFx; }

    bool placementApplied() const { return _hasDoSetParent; }
    // An instance was handed over and not yet forgotten (its object may have
    // been destroyed from outside meanwhile).
    bool holdsInstance() const { return holdsInstance_; }
    int layer() const { return _layer; }

    static void SetMatRQ(const std::vector<std::shared_ptr<Material>>& list, bool show);

private:
    void DoSetParent(bool force);
    void DoCallback();
    void DoSetOrderInLayer();
    void DoSetHighlight();
    void InitMatParam(bool show);
    ZqActorBehaviour* LoadedBehaviour(const char* operation) const;
    void ResetTransRootPosition(const std::string& animName, float exitTime);
    void StopAnimSequence();
    void ReleaseModelFx();
    void DestroySubActors();
    static std::shared_ptr<ZqSequence> NewSequence();
    void PlaySoundStep(int soundId);
    void ShowAnimHides(const FAnimHide& entry, bool show);
    enum class FxTarget { Model, Anim };
    // Creates each effect at its delay (the special delay i replaces the
    // row's), on its bone; an effect that arrives after its list was
    // released (reset, next load, next animation) is released at once.
    void CreateEffectList(const std::vector<std::int32_t>* ids, FxTarget target,
                          const std::shared_ptr<ZqSequence>& sequence, const std::vector<float>* specialDelays,
                          float extraDelay);
    void CreateEffect(int effectId, FxTarget target, std::uint64_t epoch);
    std::uint64_t& EpochOf(FxTarget target) { return target == FxTarget::Model ? modelFxEpoch_ : animFxEpoch_; }

    bool _hasDoSetParent = false;
    bool holdsInstance_ = false;
    ActorLoadFinishDelegate _actorLoadFinishHander;
    Value _callbackParam;
    Vector3 _offset;
    Vector3 _rot;
    float _scale = 1;
    int _layer = 0;
    int m_scaleId = 0;
    std::map<int, float> m_scaleList;
    float m_wantToScaleValue = 1;
    std::shared_ptr<ZqSequence> _modelFxSequence;
    std::shared_ptr<ZqSequence> _animSequence;
    std::vector<ZqFxInfoPtr> _listAnimFx;
    std::vector<FAnimHide> _listAnimHide;
    std::string _curPlayingAnimName;
    // Bumped whenever the list is released, so late arrivals see it.
    std::uint64_t modelFxEpoch_ = 0;
    std::uint64_t animFxEpoch_ = 0;
};

} // namespace zq
