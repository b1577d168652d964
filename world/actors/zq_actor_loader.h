#pragma once
#include "platform/base/delegate.h"
#include "platform/base/value.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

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
    Ref<Transform> transParent;
    std::string resName;
    // Every delayed sequence registered for the actor and not yet run out:
    // all of them stop when the actor is destroyed.
    std::vector<std::shared_ptr<ZqSequence>> destroyToClearSequence;
    bool isBattle = false;
    bool isInCardUI = false;
    bool usePostprocess = false;
    Ref<Transform> transDynamicBone;
    int sortingOrder = -1;
    int defaultMatTypeMask = 0;
    Ref<ZqActorBehaviour> actorBehaviour;
    int highlightState = 0;
    float lifeTime = 0;
    bool markAsDestroyed = false;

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
};

} // namespace zq
