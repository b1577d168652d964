/*
 * Run and Fly store the end points and two control points and set mTime to 0; update then adds
 * frame time times Speed and places the object on the curve until mTime reaches 1. Speed is thus a
 * share of the curve per second: 0.4 takes 2.5 seconds.
 */
#include "world/actors/zq_actor_fly.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"

#include <cmath>

namespace zq {

Vector3 ZqActorFly::BezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) const {
    const float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

void ZqActorFly::Run(Vector3 start, Vector3 end, float speed) {
    if (speed > 0) Speed = speed;
    mTime = 0;
    mStartPos = start;
    mEndPos = end;
    mP1 = {start.x, start.y + 2, start.z + 0.39f * (end.z - start.z)};
    mP2 = {start.x, start.y + 3, start.z + 0.7f * (end.z - start.z)};
}

void ZqActorFly::Fly(Vector3 end, float speed, float height) {
    // Zero or less keeps the value from before.
    if (speed > 0) Speed = speed;
    if (height > 0) FlyHeight = height;
    mTime = 0;
    const Vector3 s = transform().position();
    mStartPos = s;
    mEndPos = end;
    // The lift sits on the first control point alone; the second is back at the start's height, so
    // the arc rises early.
    mP1 = {s.x + 0.39f * (end.x - s.x), s.y + FlyHeight, s.z + 0.39f * (end.z - s.z)};
    mP2 = {s.x + 0.7f * (end.x - s.x), s.y, s.z + 0.7f * (end.z - s.z)};
}

Vector3 ZqActorFly::GetEndPoint(Vector3 start, float height, float length) const {
    const float a = static_cast<float>(Engine::current().random().range(0, 360)) * math::kDeg2Rad;
    return {start.x + std::sin(a) * length, start.y + height, start.z + std::cos(a) * length};
}

void ZqActorFly::update() {
    if (mTime >= 1) return;
    mTime += Engine::current().time().deltaTime() * Speed;
    transform().setPosition(BezierPoint(mTime, mStartPos, mP1, mP2, mEndPos));
}

} // namespace zq
