/*
 * Turns the battle core's update records into changes of a unit's transform. UpdateObjectType
 * checks a record's data and calls the setter for its type; a position takes effect there at once,
 * while a turn is only prepared and then carried out by Lerp, step by step. The two share the
 * start and target angles, the turn's length and the time run so far. Without a transform, reads
 * give zero and writes do nothing.
 */
#include "battle/units/movable_object.h"

#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

namespace zq {

namespace {

// Throws when the value holds another type. The reference outlives the local p, so it is good only
// while data still holds the record.
template <class T>
const T& need(const Value& data, const char* what) {
    auto p = data.unbox<T>();
    if (!p) throw std::invalid_argument(std::string("a ") + what + " update needs its data record");
    return *p;
}

// A value whose text is a number ("1.5", 1.5, 2): as a float.
float numberOf(const Value& data) {
    if (data.isNumber()) return static_cast<float>(data.asNumber());
    const std::string text = data.toString();
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // The whole text must be used up: "1.5" passes, "1.5x" and an empty text throw.
    if (text.empty() || end != text.c_str() + text.size())
        throw std::invalid_argument("a speed update needs a number, got \"" + text + "\"");
    return v;
}

} // namespace

Vector3 MovableObject::pos3d() const {
    auto* t = transform();
    return t ? t->position() : Vector3{};
}

void MovableObject::setPos3d(Vector3 position) {
    if (auto* t = transform()) t->setPosition(position);
}

float MovableObject::currentYaw() const {
    auto* t = transform();
    return t ? t->eulerAngles().y : 0.0f;
}

// Roll is written as 0, so any turn or tilt clears it.
void MovableObject::setEuler(float x, float y) {
    if (auto* t = transform()) t->setEulerAngles({x, y, 0});
}

void MovableObject::Destroy(float delay) {
    if (auto* t = transform()) {
        t->setLocalPosition({});
        t->setLocalRotation(Quaternion::identity());
        t->setLocalScale({1, 1, 1});
    }
    SceneUnit::Destroy(delay);
}

// Data is unpacked before the state is looked at, so a record with the wrong data throws in any
// state. Reset alone ignores both data and state.
void MovableObject::UpdateObjectType(const UpdateBattleObjectStruct& record, const Value& data) {
    const bool running = record.state == UpdateObjectStateType::Runing;
    const bool ended = record.state == UpdateObjectStateType::End;
    switch (record.Type) {
    case UpdateObjectEnumType::Position: {
        const auto& d = need<TargetPosData>(data, "position");
        m_CurPosUpdateState = record.state;
        if (running) SetTaregtPos2D(d.posX, d.posZ, d.time, d.height);
        else if (ended) {
            _timePosCount = _targetPosTime;
            _targetPos = pos3d();
        }
        break;
    }
    case UpdateObjectEnumType::Dir: {
        const auto& d = need<TargetDirData>(data, "direction");
        m_CurDirUpdateState = record.state;
        if (running) SetTargetDir2D(d.angleY, d.angleX, d.time);
        else if (ended) {
            // Freezes the turn where it is: the target becomes the present yaw and the time is
            // used up, so the next Lerp writes that same yaw back.
            _timeDirCount = _targetDirTime;
            m_fTargetDir = currentYaw();
        }
        break;
    }
    case UpdateObjectEnumType::Animation: applyAnimation(record, data); break;
    case UpdateObjectEnumType::Bone: UpdateBoneState(record.state, need<BoneEffectStruct>(data, "bone")); break;
    case UpdateObjectEnumType::SubObj: {
        const auto& d = need<SubObjData>(data, "sub-object");
        if (running) SetSubObjActive(d.modelId, d.isActive);
        break;
    }
    case UpdateObjectEnumType::AcceSpeed: {
        const float v = numberOf(data);
        if (running) SetPlaySpeed(v);
        break;
    }
    case UpdateObjectEnumType::Reset: Reset(); break;
    case UpdateObjectEnumType::Scale: {
        auto a = data.unbox<std::vector<float>>();
        if (!a || a->size() < 2) throw std::invalid_argument("a scale update needs a float array (scaleX, scaleZ)");
        if (running) SetScale((*a)[0], (*a)[1]);
        break;
    }
    }
}

void MovableObject::SetTaregtPos2D(float x, float z, float time, float h) {
    _targetPosTime = time;
    // Read before the move, as it supplies the height to keep when h is out of range; 9999 itself
    // is already out.
    m_vCurPos = pos3d();
    // A NaN fails both comparisons and keeps the height too.
    const float height = (h > -kHeightLimit && h < kHeightLimit) ? h : m_vCurPos.y;
    _targetPos = {x, height, z};
    setPos3d(_targetPos);
    _timePosCount = 0;
}

// A negative angle leaves that axis alone. A positive time only asks for a timed turn; its length
// is worked out from the angles.
void MovableObject::SetTargetDir2D(float angleY, float angleX, float time) {
    if (angleY >= 0) {
        _targetDirTime = time;
        m_fTargetDir = angleY;
        float current = currentYaw();
        m_fCurDir = current;
        if (time > 0) {
            if (current < 0) current += 360;
            const float d = angleY - current;
            // Shifts one end by 360 so the blend does not cross the long way. From 10 to 350, d is
            // 340 and the target becomes -10; from 350 to 10, d is -340 and the start becomes -10.
            if (d > 180) m_fTargetDir = angleY - 360;
            else if (current > 180 && d < -180) m_fCurDir = current - 360;
            // A difference of 90 degrees gives 0.1 s; 18 degrees gives 0.02 s, which is below
            // kShortestTurn and snaps.
            _targetDirTime = std::fabs(d / 90) * 0.1f;
        }
        _timeDirCount = 0;
        if (static_cast<double>(_targetDirTime) < kShortestTurn) {
            // Zero tells Lerp that no turn is running, so it will not write over the snapped yaw.
            _targetDirTime = 0;
            auto* t = transform();
            setEuler(t ? t->eulerAngles().x : 0.0f, angleY);
        }
    }
    // Tilt has no blend. It comes after the yaw so that currentYaw() picks up a snap made just
    // above.
    if (angleX >= 0) setEuler(angleX, currentYaw());
}

// Blends from the start angle to the target by elapsed time: with a 0.1 s turn from -10 to 10,
// 0.05 s gives a yaw of 0. A paused turn adds no time, so it goes on from the same angle.
void MovableObject::Lerp(float dt) {
    if (m_CurDirUpdateState == UpdateObjectStateType::Pause) return;
    _timeDirCount += dt;
    auto* t = transform();
    if (!t || !(_targetDirTime > 0)) return;
    const float x = t->eulerAngles().x;
    if (_targetDirTime >= _timeDirCount) {
        const float k = std::min(_timeDirCount / _targetDirTime, 1.0f);
        setEuler(x, m_fCurDir + (m_fTargetDir - m_fCurDir) * k);
    } else {
        // Past the end the exact target is written once, and the zero time then keeps later steps
        // off the yaw.
        setEuler(x, m_fTargetDir);
        _targetDirTime = 0;
    }
}

} // namespace zq
