#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <string>

namespace zq {

class Transform;

enum class ShakeType { Position = 1, Rotation = 2, MixPosAndRot = 3, Fov = 4 };

// One shake component on a camera's object: moves the local position (or
// rotation) towards fresh random targets around the pose it found, fading
// out linearly over its life, then puts the pose back and removes itself.
// The class-wide flags tell whether a record's shake runs and let every
// shake pause and resume together; the targets come from the engine's
// seeded randomness, so a seeded test sees the same shake every run.
class ZqCameraShake : public Component {
public:
    const char* typeName() const override { return "ZqCameraShake"; }

    // The battle camera a shake without a camera moves, under the main camera's parent.
    static constexpr const char* kBattleCameraPath = "BattleCommon/BattleCMCamera";

    // Starts the components of the camera-shake record shakeId on the camera
    // (the battle camera when null). Held back while another record shakes,
    // unless the record is a highlight shake (type 4) asked as one; a type 4
    // record asked without the highlight flag starts nothing.
    static void Shake(Transform* transCamera, int shakeId, bool isHightLight);
    // Adds one configured component to the camera's object (nothing without a camera).
    static void Begin(Transform* transCam, int shakeType, const std::string& name, float time, float delay,
                      Vector3 amount, float hz);
    // Removes the components on target named name (all of them without a name).
    static void StopShake(Transform* target, const std::string& name);
    static void StopShake(Transform* target);
    static void Pause();
    static void Continue();

    static bool isShaking();
    static int shakeRef();
    static bool isStarted();

    // Configures the component and enables it; resumes every paused shake.
    void Shake(int type, const std::string& strName, float time, float delay, Vector3 am, float Hz);

    std::string shakeName;
    float lifeTime = 0;
    float delayTime = 0;
    float t_scale = 0.05f;
    Vector3 amount{0.5f, 0.5f, 0.5f};

    int shakeType() const { return _shakeType; }
    bool poseRecorded() const { return !firstUpdate; }
    Vector3 originalPosition() const { return _orgPos; }
    Quaternion originalRotation() const { return _orgRot; }
    float nextShake() const { return _nextShake; }
    float startTime() const { return _startTime; }

    void awake() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void PositionStep(float dt, float fade);
    void RotationStep(float dt, float fade);
    // Draws the time to the next target, then the offset: w, x, y, z.
    Vector3 DrawTarget();
    float StepFraction(float dt) const;
    // Gives the component's count back once, when it ends or goes early.
    void Release(bool clearShaking);

    Vector3 _orgPos, _targetPos;
    Quaternion _orgRot, _targetRot;
    float _startTime = 0;
    Transform* _transform = nullptr;
    float _nextShake = 0;
    Vector3 _tweenTarget;
    Quaternion _tweenRot;
    bool firstUpdate = true;
    int _shakeType = 0;
    // Counted in shakeRef since Begin and not given back yet.
    bool counted_ = false;
};

} // namespace zq
