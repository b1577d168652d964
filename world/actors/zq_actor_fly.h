#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace zq {

// Moves its object along a cubic Bezier arc that the scripts start with Run
// or Fly. The progress is not clamped: the last moving frame evaluates the
// curve just past its end, where the object then rests.
class ZqActorFly : public Component {
public:
    const char* typeName() const override { return "ZqActorFly"; }

    float FlyHeight = 5;
    // Kept for the scripts; the movement does not use it.
    float FlyRangeX = 3;
    float Speed = 0.4f;
    // Progress along the curve; 1 or more is at rest.
    float mTime = 2;
    Vector3 mStartPos{}, mP1{}, mP2{}, mEndPos{};

    // An arc from start to end with fixed lifts (2 and 3 above the start).
    void Run(Vector3 start, Vector3 end, float speed);
    // An arc from where the object is to end, lifted by the fly height.
    void Fly(Vector3 end, float speed, float height);
    Vector3 BezierPoint(float t, Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3) const;
    // A point length away from start in a random whole-degree direction, height above it.
    Vector3 GetEndPoint(Vector3 start, float height, float length) const;

    void update() override;
};

} // namespace zq
