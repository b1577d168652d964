#pragma once
#include "battle/units/scene_unit.h"

#include <limits>

namespace zq {

// A unit with a pose the battle core commands: a move places it at once
// (the move's time is kept only), a turn of 0.025 s or more runs in Lerp,
// the short way round, at 0.1 s per 90 degrees. Also the dispatch of every
// update record by its type.
class MovableObject : public SceneUnit, public RenderAppInterface::ISceneObject {
public:
    static constexpr float kNever = std::numeric_limits<float>::max();
    // Heights outside (-kHeightLimit, kHeightLimit) keep the current height.
    static constexpr float kHeightLimit = 9999;
    // Turns shorter than this snap.
    static constexpr double kShortestTurn = 0.025;

    float m_fTargetDir = 0;
    float m_fCurDir = 0;
    Vector3 _targetPos{};
    Vector3 m_vCurPos{};
    float _targetPosTime = 0;
    float _targetDirTime = 1;
    bool _highlight = false;
    UpdateObjectStateType m_CurPosUpdateState = UpdateObjectStateType::Runing;
    UpdateObjectStateType m_CurDirUpdateState = UpdateObjectStateType::Runing;
    float _timePosCount = kNever;
    float _timeDirCount = kNever;

    // The transform's world position; the facing the last turn started from.
    Vector3 pos3d() const override;
    void setPos3d(Vector3 position) override;
    float normal() const override { return m_fCurDir; }
    void setNormal(float degrees) override { m_fCurDir = degrees; }

    void Destroy(float delay) override;
    void OnUpdate(float dt) override { SceneUnit::OnUpdate(dt); }
    void UpdateObjectType(const UpdateBattleObjectStruct& record, const Value& data) override;

    void SetTaregtPos2D(float x, float z, float time, float h);
    void SetTargetDir2D(float angleY, float angleX, float time);
    virtual void Lerp(float dt);
    virtual void UpdateBoneState(UpdateObjectStateType /*state*/, const BoneEffectStruct& /*data*/) {}

protected:
    MovableObject() = default;
    float currentYaw() const;
    void setEuler(float x, float y);
};

} // namespace zq
