#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"

#include <array>
#include <functional>
#include <vector>

namespace zq {

class GameObject;
class Transform;

// Sends a row of effect objects along fixed quintic Bezier curves, one after
// another: object i follows curve i (the first six children of its root are
// the control points, sampled once when the component wakes), starts
// _timeInterval seconds after the one before it and advances one sample a
// frame, whatever the frame time. The start and end callbacks get the
// object's index.
//
// Content that cannot run (a root with fewer than six children, an object
// without a curve) gives one error line naming it, and the component then
// never runs.
class ZqBezierFxCurve : public Component {
public:
    const char* typeName() const override { return "ZqBezierFxCurve"; }
    using IndexCallback = std::function<void(int)>;

    std::vector<Ref<Transform>> _curveRootPointList;
    std::vector<Ref<GameObject>> _movePoint;
    // Steps per curve (below 1 counts as 1); a curve has _pointCount + 1 samples.
    int _pointCount = 100;
    std::vector<std::vector<Ref<Transform>>> _controlPointList;
    std::vector<std::vector<Vector3>> _curvePointList;
    float _timer = 0;
    bool _isTrue = false;
    float _timeInterval = 0.2f;
    std::vector<int> _nodeIndex;
    IndexCallback _startCallback;
    IndexCallback _endCallback;

    // Restarts the run from the beginning: every object hidden at its curve's start.
    void StartPlayFxAni(IndexCallback startCall, IndexCallback endCall);

    // The quintic Bezier curve through six control points at t (clamped to
    // [0, 1]), by repeated linear interpolation.
    static Vector3 BezierPoint(const std::array<Vector3, 6>& p, float t);
    // False once content that cannot run was found.
    bool runnable() const { return runnable_; }

    void awake() override;
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    int steps() const { return _pointCount < 1 ? 1 : _pointCount; }
    bool checkContent();

    bool runnable_ = true;
    // Counts the runs StartPlayFxAni began.
    int runs_ = 0;
};

} // namespace zq
