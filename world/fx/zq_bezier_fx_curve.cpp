/*
 * Moves a row of objects along curves worked out ahead of time, so a frame needs just one
 * interpolation per moving object. On waking, the component gathers the control points, checks
 * them and stores the samples; a run then walks each object's entry in _nodeIndex up through those
 * samples. One index ties _movePoint, _nodeIndex and _curvePointList together, and the content
 * check keeps it in range. StartPlayFxAni resets the shared timer and indexes, and update advances
 * them and calls back.
 */
#include "world/fx/zq_bezier_fx_curve.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace zq {

namespace {

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * clamp01(t); }

void setShown(const Ref<GameObject>& obj, bool shown) {
    if (GameObject* go = obj.get()) go->setActive(shown);
}

} // namespace

Vector3 ZqBezierFxCurve::BezierPoint(const std::array<Vector3, 6>& p, float t) {
    std::array<Vector3, 6> level = p;
    // Each pass turns n + 1 points into n, so six points shrink to one in five passes. Working in
    // place is sound because k rises: level[k + 1] still holds the previous pass's value when
    // level[k] is written.
    for (std::size_t n = 5; n > 0; --n)
        for (std::size_t k = 0; k < n; ++k) level[k] = lerp(level[k], level[k + 1], t);
    return level[0];
}

bool ZqBezierFxCurve::checkContent() {
    for (std::size_t i = 0; i < _controlPointList.size(); ++i)
        if (_controlPointList[i].size() < 6) {
            // Control points may be filled in without matching roots, so the message falls back to
            // the curve's number.
            Transform* root = i < _curveRootPointList.size() ? _curveRootPointList[i].get() : nullptr;
            EngineLog::instance().error("ZqBezierFxCurve on " + name() + ": the curve root " +
                                        (root ? root->name() : std::to_string(i)) + " has " +
                                        std::to_string(_controlPointList[i].size()) +
                                        " control points, six are needed");
            return false;
        }
    // Spare curves are allowed, spare objects are not. With three objects and two curves, the
    // object at index 2 is the one reported.
    if (_movePoint.size() > _controlPointList.size()) {
        GameObject* obj = _movePoint[_controlPointList.size()].get();
        EngineLog::instance().error("ZqBezierFxCurve on " + name() + ": the moving object " +
                                    (obj ? obj->name() : std::to_string(_controlPointList.size())) +
                                    " has no curve");
        return false;
    }
    return true;
}

void ZqBezierFxCurve::awake() {
    for (std::size_t i = 0; i < _movePoint.size(); ++i) _nodeIndex.push_back(1);
    // Control points already present win over the roots. An unset root still adds an empty list,
    // which keeps the numbering aligned and makes the check below fail.
    if (!_curveRootPointList.empty() && _controlPointList.empty())
        for (const auto& rootRef : _curveRootPointList) {
            std::vector<Ref<Transform>> points;
            if (Transform* root = rootRef.get())
                for (std::size_t c = 0; c < root->childCount(); ++c) points.emplace_back(root->getChild(c));
            _controlPointList.push_back(std::move(points));
        }
    runnable_ = checkContent();
    if (!runnable_) return;
    const int n = steps();
    for (const auto& control : _controlPointList) {
        std::vector<Vector3> samples;
        if (!control.empty()) {
            std::array<Vector3, 6> p{};
            for (std::size_t k = 0; k < 6; ++k)
                if (Transform* t = control[k].get()) p[k] = t->position();
            // Both ends are included: with n = 4, t takes 0, 0.25, 0.5, 0.75 and 1, which gives
            // five samples.
            for (int j = 0; j <= n; ++j)
                samples.push_back(BezierPoint(p, clamp01(static_cast<float>(j) / static_cast<float>(n))));
        }
        _curvePointList.push_back(std::move(samples));
    }
    // Lets update begin moving the objects right after waking, without a call to StartPlayFxAni.
    if (_curvePointList.size() == _controlPointList.size()) _isTrue = true;
}

void ZqBezierFxCurve::StartPlayFxAni(IndexCallback startCall, IndexCallback endCall) {
    if (!runnable_) return;
    _startCallback = std::move(startCall);
    _endCallback = std::move(endCall);
    _isTrue = true;
    // The negative start adds a lead-in. With the default interval, object 0 needs the timer above
    // 0.2 and so starts about 0.4 s after this call, object 1 about 0.6 s after it.
    _timer = -0.2f;
    ++runs_;
    for (std::size_t i = 0; i < _movePoint.size(); ++i) {
        setShown(_movePoint[i], false);
        _nodeIndex[i] = 1;
        GameObject* go = _movePoint[i].get();
        if (go && !_curvePointList[i].empty()) go->transform().setPosition(_curvePointList[i][0]);
    }
}

void ZqBezierFxCurve::update() {
    if (!_isTrue || !runnable_) return;
    _timer += Engine::current().time().deltaTime();
    const int n = steps();
    const std::size_t count = _movePoint.size();
    const int run = runs_;
    // A callback may restart the run (or stop the component): this frame's pass ends there.
    const auto restarted = [&] { return runs_ != run || !_isTrue; };
    // Thresholds rise with i, so the pass ends at the first object that is not yet due.
    for (std::size_t i = 0; i < count && _timer > _timeInterval * static_cast<float>(i + 1); ++i) {
        // Values 1 to n are steps along the curve, n + 1 means arrived, and n + 2 means the end
        // callback was called.
        const int node = _nodeIndex[i];
        const auto& samples = _curvePointList[i];
        if (node < n + 1) {
            if (node == 1) {
                // A copy: the callback may replace the callbacks.
                if (IndexCallback start = _startCallback) start(static_cast<int>(i));
                // Going on would write node + 1 over the index that the restart has just set to 1,
                // and the new run would skip this object's start.
                if (restarted()) return;
                setShown(_movePoint[i], true);
            }
            GameObject* go = _movePoint[i].get();
            if (go && static_cast<std::size_t>(node) < samples.size()) {
                // The blend grows along the curve: with n = 100, node 1 gives 0 and sits on sample
                // 0, while node 51 gives 0.5, halfway between samples 50 and 51.
                const float c = clamp01(static_cast<float>(node - 1) / static_cast<float>(n));
                go->transform().setPosition(lerp(samples[node - 1], samples[node], c));
            }
            _nodeIndex[i] = node + 1;
        } else if (node == n + 1 && _endCallback) {
            // An arrived object stays visible until the next one arrives; the last is hidden by
            // the block after the loop.
            if (i > 0) setShown(_movePoint[i - 1], false);
            // Stored before the callback, so that a restart made inside it keeps its own index.
            _nodeIndex[i] = node + 1;
            if (IndexCallback end = _endCallback) end(static_cast<int>(i));
            if (restarted()) return;
        }
    }
    // Later objects never run ahead of earlier ones, so the last one being done means the whole
    // row is.
    if (count > 0 && _nodeIndex[count - 1] > n + 1) {
        setShown(_movePoint[count - 1], false);
        _isTrue = false;
        _startCallback = nullptr;
        _endCallback = nullptr;
    }
}

void ZqBezierFxCurve::remapReferences(const ObjectRemap& copies) {
    for (auto& r : _curveRootPointList) copies.apply(r);
    for (auto& r : _movePoint) copies.apply(r);
    for (auto& list : _controlPointList)
        for (auto& r : list) copies.apply(r);
}

} // namespace zq
