#pragma once
#include "battle/systems/base_action_ctrl.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class EffectCfg;
class ZqFxInfo;

// One battle effect made visible: a pooled effect of ZqFxMgr placed on a
// character's bone, a node of the battle scene or a world position, with
// its row's sounds, a lifetime and a fade-out. Connection views stretch a
// line effect (and an optional head effect) from their start to an end
// transform. Owned by AssetActionSystem, which may register one view under
// several ids (shared views). Main thread only.
class AssetViewAction : public BaseActionCtrl, public std::enable_shared_from_this<AssetViewAction> {
public:
    static constexpr float kUnlimited = 99999;

    float m_fLifeTime = 0;
    float m_curLifeTime = 0;
    float m_fStartTime = 0;
    int m_iEffectId = 0;
    std::shared_ptr<const EffectCfg> effectCfg;
    std::shared_ptr<ZqFxInfo> fxInfo;
    std::shared_ptr<ZqFxInfo> fxInfoHead;
    float moveToTSpeed = 0;
    float connDist = 0;
    float currConnDist = 0;
    bool OnlyOneExsits = false;
    bool MainHasRemove = false;
    int actorId = 0;
    int targetId = 0;
    std::vector<int> listSameId;
    std::string m_strBoneName;
    // Set by the anchored placements only: a view placed at a position has
    // no anchor, which no anchor name (the empty one included) matches.
    bool m_hasBoneName = false;
    std::string m_strAssetName;
    float m_dispearDur = 0;
    Ref<Transform> con_targetObj;
    Vector3 con_offset{};
    Vector2 con_scale_clamp{1, 1};
    Vector3 con_scale_source{1, 1, 1};
    Ref<Transform> fpos_targetBone;
    Vector3 fpos_positionOffset{};
    float playSpeed = 1;
    bool m_onpause = false;
    // Plays one sound row (id, loop, volume, speed, repeat type, group,
    // fixed time, 2D); ZqUtilSound::PlaySfx when unset.
    using SfxPlayer = std::function<void(int, bool, float, float, int, int, float, bool)>;
    SfxPlayer sfxPlayer;

    explicit AssetViewAction(std::shared_ptr<const EffectCfg> cfg);
    ~AssetViewAction() override;

    // Sets the view's ids, names and speed; with createFx takes the effect
    // from the pool below the battle scene root. A negative time is unlimited.
    void Init(int id, int sourceId, int target, const std::string& name, float time, float dispearDur, bool createFx,
              float speed);

    // Placements; each ends with the effect at scale 1 and shown. The
    // rotations are Euler angles in degrees.
    void SetParent(const std::string& boneName, Vector3 pos, Vector3 rot);
    void SetParentByScene(const std::string& boneName, Vector3 pos, Vector3 rot);
    void SetFollowPosition(const std::string& boneName, Vector3 pos, Vector3 rot);
    void SetPos(Vector3 pos, Vector3 rot);
    void SetPosByDir(Vector3 pos, Vector3 rot, Vector3 off);

    // Connection views: the end transform and offset, then the line effect.
    void SetConnectTarget(Transform* target, Vector3 offset);
    void CreateConnFx(const std::string& name, float scaleMin, float scaleMax, float speed, const std::string& headName);

    // Plays the row's sounds, each after its delay over the play speed.
    void Play() override;
    // Stops the sounds of the row's sound rows; plays still waiting go on.
    void Stop() override;
    void Pause() override;
    void Resume() override;
    // Connection and follow tracking (also while paused), then the
    // lifetime; true once it has run out.
    bool OnUpdate(float dt) override;
    // Fades the effect out over m_dispearDur and then gives it back; once
    // per view, later calls do nothing.
    void Dispose() override;
    // Gives the effects back at once, without a fade.
    void Clear();

    bool disposed() const { return disposed_; }
    // The effect's root, or null.
    Transform* root() const;

private:
    // Scale 1 and shown, as every placement ends.
    void finishPlacement();
    void returnEffects();
    bool disposed_ = false;
};

using AssetViewActionPtr = std::shared_ptr<AssetViewAction>;

} // namespace zq
