/*
 * Shakes a camera with components added to its object, each pulling the local pose towards random
 * targets around the pose it recorded. The static Shake() turns a configuration record into one
 * Begin() call per readable entry; Begin() raises the shared count, adds a component and
 * configures it. update() then runs the delay, the fading motion and the end, where disabling
 * restores the pose and Release() lowers the count. The flags in ShakeState link the components:
 * isStart gates their updates, and isShaking holds back further records.
 */
#include "world/camera/zq_camera_shake.h"

#include "config/sound_device_cfgs.h"
#include "core/common/zq_singleton.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

// The flags every shake component shares; resetSingletons forgets them.
struct ShakeState : ZqSingleton<ShakeState> {
    // Set once a record has started an entry; cleared when the count falls to zero or StopShake()
    // removes a counted component.
    bool isShaking = false;
    int shakeRef = 0;
    // While false, update() returns before adding to its clock, so a paused shake resumes where it
    // stopped.
    bool isStart = false;
};

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Direction and length interpolated apart, as the engine's vector slerp does.
Vector3 slerp(Vector3 a, Vector3 b, float t) {
    float la = a.magnitude(), lb = b.magnitude();
    // A vector of almost no length has no usable direction, so the two are blended directly.
    if (la < 1e-6f || lb < 1e-6f) return Vector3::lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float cosAngle = std::clamp(Vector3::dot(na, nb), -1.0f, 1.0f);
    float angle = std::acos(cosAngle);
    float len = la + (lb - la) * t;
    // Nearly parallel directions give a cross product too small to serve as an axis.
    if (angle < 1e-5f) return (na + (nb - na) * t).normalized() * len;
    Vector3 axis = Vector3::cross(na, nb);
    if (axis.sqrMagnitude() < 1e-12f) {
        // Opposite directions: turn about any axis square to the first.
        axis = Vector3::cross(na, std::fabs(na.x) < 0.9f ? Vector3::right() : Vector3::up());
    }
    // The factor 57.29578 turns the radians from acos into degrees.
    Quaternion turn = Quaternion::angleAxis(angle * t * 57.29578f, axis.normalized());
    return (turn * na) * len;
}

// Normalised linear interpolation along the shorter arc, t clamped to [0, 1].
Quaternion nlerp(Quaternion a, Quaternion b, float t) {
    t = clamp01(t);
    // q and -q are the same rotation; flipping b when the dot product is negative picks the
    // shorter way round.
    float sign = Quaternion::dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion q{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
                 a.w + (b.w * sign - a.w) * t};
    return q.normalized();
}

Vector3 offsetOf(const FCameraShake& e) {
    FVector3 o;
    if (!e.GetOffset(o)) return {};
    return {o.X(), o.Y(), o.Z()};
}

Transform* battleCamera() {
    Camera* main = Camera::main();
    if (!main) return nullptr;
    Transform* parent = main->transform().parent();
    return parent ? parent->find(ZqCameraShake::kBattleCameraPath) : nullptr;
}

} // namespace

bool ZqCameraShake::isShaking() { return ShakeState::Instance().isShaking; }
int ZqCameraShake::shakeRef() { return ShakeState::Instance().shakeRef; }
bool ZqCameraShake::isStarted() { return ShakeState::Instance().isStart; }
void ZqCameraShake::Pause() { ShakeState::Instance().isStart = false; }
void ZqCameraShake::Continue() { ShakeState::Instance().isStart = true; }

void ZqCameraShake::Shake(Transform* transCamera, int shakeId, bool isHightLight) {
    if (!transCamera) transCamera = battleCamera();
    if (!transCamera) return;
    auto cfg = ZqCfgMgr::GetConfigById<CameraShakeCfg>(shakeId);
    if (!cfg) return;
    auto& state = ShakeState::Instance();
    int type = cfg->ShakeType();
    if (type != static_cast<int>(ShakeType::Fov) && state.isShaking) return;
    if (type == static_cast<int>(ShakeType::Fov) && !isHightLight) return;
    // All entries of a record share its id as their name, so StopShake(target, "12") removes every
    // component that record 12 put on that target.
    std::string name = std::to_string(shakeId);
    bool started = false;
    FCameraShake e;
    for (int i = 0; i < cfg->RandomPosLength(); ++i) {
        if (!cfg->GetRandomPos(e, i)) continue;
        Begin(transCamera, static_cast<int>(ShakeType::Position), name, e.Duration(), e.Delay(), offsetOf(e),
              e.Hz());
        started = true;
    }
    for (int i = 0; i < cfg->RandomRotLength(); ++i) {
        if (!cfg->GetRandomRot(e, i)) continue;
        Begin(transCamera, static_cast<int>(ShakeType::Rotation), name, e.Duration(), e.Delay(), offsetOf(e),
              e.Hz());
        started = true;
    }
    // Set after both loops and only if an entry was readable, so a record that starts nothing does
    // not hold back the next.
    if (started) state.isShaking = true;
}

void ZqCameraShake::Begin(Transform* transCam, int shakeType, const std::string& name, float time, float delay,
                          Vector3 amount, float hz) {
    if (!transCam) return;
    ShakeState::Instance().shakeRef += 1;
    auto& c = transCam->gameObject().addComponent<ZqCameraShake>();
    // Marks the component as owing one count; Release() ignores components that were not added
    // through Begin().
    c.counted_ = true;
    c.Shake(shakeType, name, time, delay, amount, hz);
}

void ZqCameraShake::StopShake(Transform* target, const std::string& name) {
    if (!target) return;
    for (auto* c : target->gameObject().getComponents<ZqCameraShake>()) {
        if (c->destroyed() || c->shakeName != name) continue;
        // Disabling comes first so that onDisable() puts the pose back before the component is
        // destroyed.
        c->setEnabled(false);
        // Passing true clears isShaking even if other components still run: with shakeRef at 2,
        // one stop leaves 1 but lets a new record start.
        c->Release(true);
        destroy(*c);
    }
}

void ZqCameraShake::StopShake(Transform* target) {
    if (!target) return;
    for (auto* c : target->gameObject().getComponents<ZqCameraShake>()) {
        if (c->destroyed()) continue;
        c->setEnabled(false);
        c->Release(true);
        destroy(*c);
    }
}

void ZqCameraShake::Release(bool clearShaking) {
    // A component may get here twice, from update() or StopShake() and again from onDestroy(); the
    // flag lets only the first call lower the count. With two entries running, the first natural
    // end takes shakeRef from 2 to 1 and isShaking stays set; the second clears it.
    if (!counted_) return;
    counted_ = false;
    auto& state = ShakeState::Instance();
    state.shakeRef = std::max(0, state.shakeRef - 1);
    if (clearShaking || state.shakeRef <= 0) {
        state.shakeRef = std::max(0, state.shakeRef);
        state.isShaking = false;
    }
}

void ZqCameraShake::awake() {
    _transform = &transform();
    // Configured before it woke (its object was inactive): keep that.
    if (_shakeType != 0) return;
    firstUpdate = true;
    setEnabled(false);
}

void ZqCameraShake::Shake(int type, const std::string& strName, float time, float delay, Vector3 am, float Hz) {
    ShakeState::Instance().isStart = true;
    _shakeType = type;
    shakeName = strName;
    t_scale = Hz;
    amount = am;
    lifeTime = time;
    delayTime = delay;
    firstUpdate = true;
    // Zero lies behind the clock once the delay has passed, so the first moving step draws a
    // target at once.
    _nextShake = 0;
    _startTime = 0;
    setEnabled(true);
}

void ZqCameraShake::update() {
    if (!ShakeState::Instance().isStart || !_transform) return;
    float dt = Engine::current().time().deltaTime();
    _startTime += dt;
    if (_startTime <= delayTime) return;
    // With a delay of 0.5 and a life of 2 the motion lasts until the clock reaches 2.5; at 1.5 the
    // fade is 1 - 1/2 = 0.5. The elapsed part is above zero here, so lifeTime is too and can be
    // divided by.
    if (lifeTime > _startTime - delayTime) {
        // The pose is recorded on the first moving step, not at the start, so that camera movement
        // during the delay is kept.
        if (firstUpdate) {
            _orgPos = _targetPos = _transform->localPosition();
            _orgRot = _targetRot = _transform->localRotation();
            firstUpdate = false;
        }
        float fade = clamp01(1 - (_startTime - delayTime) / lifeTime);
        switch (static_cast<ShakeType>(_shakeType)) {
        case ShakeType::Position: PositionStep(dt, fade); break;
        case ShakeType::Rotation: RotationStep(dt, fade); break;
        case ShakeType::MixPosAndRot:
            PositionStep(dt, fade);
            RotationStep(dt, fade);
            break;
        default: break;
        }
        return;
    }
    setEnabled(false);
    Release(false);
    destroy(*this);
}

Vector3 ZqCameraShake::DrawTarget() {
    auto& rnd = Engine::current().random();
    // t_scale, filled from the Hz argument, is used as a time in seconds: 0.08 gives a wait
    // between 0.05 and 0.08, and a larger value shakes more slowly.
    float w = rnd.range(t_scale / 1.6f, t_scale);
    _nextShake = _startTime + w;
    float x = rnd.range(-amount.x, amount.x);
    float y = rnd.range(-amount.y, amount.y);
    float z = rnd.range(-amount.z, amount.z);
    return {x, y, z};
}

float ZqCameraShake::StepFraction(float dt) const {
    // The share of the remaining way to cover in this frame: with dt 0.02 and 0.08 left it is
    // 0.25, then 0.02/0.06, about 0.33, and 1 in the last frame. A time already reached gives 1
    // and avoids dividing by zero.
    float left = _nextShake - _startTime;
    return left > 0 ? clamp01(dt / left) : 1;
}

void ZqCameraShake::PositionStep(float dt, float fade) {
    if (_nextShake < _startTime) _tweenTarget = _orgPos + DrawTarget();
    Vector3 v = slerp(_targetPos, _tweenTarget, StepFraction(dt));
    float k = clamp01(fade * Engine::current().time().timeScale());
    // k scales the displacement from the recorded position, so 0.5 halves it and 0 gives the
    // original. The damped result is stored, and the next step starts from it.
    _targetPos = _orgPos + (v - _orgPos) * k;
    _transform->setLocalPosition(_targetPos);
}

void ZqCameraShake::RotationStep(float dt, float fade) {
    if (_nextShake < _startTime) _tweenRot = Quaternion::euler(DrawTarget()) * _orgRot;
    Quaternion q = nlerp(_targetRot, _tweenRot, StepFraction(dt));
    // The product needs no clamp here because nlerp() clamps its t.
    Quaternion qq = nlerp(_orgRot, q, fade * Engine::current().time().timeScale());
    _targetRot = qq;
    _transform->setLocalRotation(qq);
}

void ZqCameraShake::onDisable() {
    // Each component gives back only the part of the pose it moves: the pose
    // it recorded may hold another component's displacement in the other part,
    // which would otherwise be written back after that one ended.
    if (_transform && !firstUpdate) {
        if (_shakeType != static_cast<int>(ShakeType::Rotation)) _transform->setLocalPosition(_orgPos);
        if (_shakeType != static_cast<int>(ShakeType::Position)) _transform->setLocalRotation(_orgRot);
    }
    _nextShake = 0;
    _startTime = 0;
    firstUpdate = true;
}

void ZqCameraShake::onDestroy() {
    // Destroyed before its end (its camera went, or a scene unloaded): its
    // count goes back, so that the next record is not held back for ever.
    Release(false);
}

} // namespace zq
