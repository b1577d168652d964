/*
 * Chooses among the enabled virtual cameras of an engine and moves the real camera to the chosen
 * one's pose. Virtual cameras enter a list held as an engine extension when enabled and leave it
 * when disabled; the brain scans that list on each tick and copies pose and lens. A target group
 * moves its own object to the weighted centre of its members, so a camera can follow or look at it
 * like any other transform.
 */
#include "platform/media/virtual_camera.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/media_ticker.h"
#include "platform/render/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {

namespace {

// The live virtual cameras of one engine, and the order they came alive in.
class LiveVirtualCameras {
public:
    explicit LiveVirtualCameras(Engine&) {}
    std::vector<VirtualCamera*> live;
    std::uint64_t next = 1;
};

// Gives null without a current engine. Only enabling passes make as true; the other callers look
// the list up without creating it.
LiveVirtualCameras* liveCameras(bool make) {
    Engine* e = Engine::tryCurrent();
    if (!e) return nullptr;
    return make ? &e->extension<LiveVirtualCameras>() : e->findExtension<LiveVirtualCameras>();
}

// Builds yaw and pitch without roll. Direction (1,0,1) gives yaw 45; (0,1,1) gives pitch -45, as
// looking up is negative here. A direction of almost no length gives the identity rotation.
Quaternion lookRotation(Vector3 dir) {
    const float len = dir.magnitude();
    if (len <= 1e-6f) return Quaternion{};
    constexpr float deg = 180.f / std::numbers::pi_v<float>;
    const float yaw = std::atan2(dir.x, dir.z) * deg;
    const float pitch = -std::asin(std::clamp(dir.y / len, -1.f, 1.f)) * deg;
    return Quaternion::euler(pitch, yaw, 0);
}

} // namespace

Vector3 VirtualCamera::cameraPosition() const {
    if (Transform* f = follow.get()) return f->position() + followOffset;
    return transform().position();
}

Quaternion VirtualCamera::cameraRotation() const {
    // Aims from cameraPosition(), so a followed target and its offset count, not just this
    // object's own place.
    if (Transform* l = lookAt.get()) return lookRotation(l->position() - cameraPosition());
    return transform().rotation();
}

void VirtualCamera::onEnable() {
    auto* cams = liveCameras(true);
    // Each enabling takes a new, larger number, so switching a camera off and on makes it win ties
    // of priority.
    order_ = cams->next++;
    cams->live.push_back(this);
}

void VirtualCamera::onDisable() {
    if (auto* cams = liveCameras(false)) std::erase(cams->live, this);
}

void VirtualCamera::onDestroy() { onDisable(); }

void VirtualCamera::remapReferences(const ObjectRemap& copies) {
    copies.apply(follow);
    copies.apply(lookAt);
}

void CameraBrain::ManualUpdate() {
    VirtualCamera* best = nullptr;
    if (auto* cams = liveCameras(false))
        for (VirtualCamera* v : cams->live)
            if (!best || v->priority > best->priority ||
                (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
                best = v;
    // The flag makes the first pass record a choice even when there is no camera, since null would
    // otherwise equal the initial active_.
    if (!chose_ || best != active_.get()) {
        switches_.push_back(best ? best->gameObject().name() : std::string());
        active_ = Ref<VirtualCamera>(best);
        chose_ = true;
    }
    // With no live camera the real one stays where it last was.
    if (!best) return;
    transform().setPosition(best->cameraPosition());
    transform().setRotation(best->cameraRotation());
    if (auto* cam = gameObject().getComponent<Camera>()) {
        cam->fieldOfView = best->lens.fieldOfView;
        cam->orthographicSize = best->lens.orthographicSize;
    }
}

void CameraBrain::onEnable() { MediaTicker<CameraBrain>::join(this); }
void CameraBrain::onDisable() { MediaTicker<CameraBrain>::leave(this); }
void CameraBrain::onDestroy() { MediaTicker<CameraBrain>::leave(this); }
void CameraBrain::tick(const GameTime&) { ManualUpdate(); }

void TargetGroup::AddMember(Transform* t, float weight, float radius) {
    if (!t) return;
    // Adding a present member again updates its weight and radius, so no target is listed twice
    // through this call.
    if (int i = FindMember(t); i >= 0) {
        m_Targets[static_cast<std::size_t>(i)].weight = weight;
        m_Targets[static_cast<std::size_t>(i)].radius = radius;
        return;
    }
    m_Targets.push_back({Ref<Transform>(t), weight, radius});
}

void TargetGroup::RemoveMember(Transform* t) {
    // A null t removes the members whose reference now gives null.
    std::erase_if(m_Targets, [&](const TargetGroupMember& m) { return m.target.get() == t; });
}

int TargetGroup::FindMember(const Transform* t) const {
    for (std::size_t i = 0; i < m_Targets.size(); ++i)
        if (m_Targets[i].target.get() == t) return static_cast<int>(i);
    return -1;
}

bool TargetGroup::IsEmpty() const {
    return std::none_of(m_Targets.begin(), m_Targets.end(),
                        [](const TargetGroupMember& m) { return m.target.get() && m.weight > 0; });
}

Vector3 TargetGroup::Center() const {
    Vector3 sum{};
    float weights = 0;
    for (const auto& m : m_Targets)
        if (Transform* t = m.target.get(); t && m.weight > 0) {
            sum = sum + t->position() * m.weight;
            weights += m.weight;
        }
    // Members at x = 0 with weight 1 and x = 4 with weight 3 give 12 / 4 = 3. The test also
    // prevents a division by zero.
    return weights > 0 ? sum / weights : transform().position();
}

float TargetGroup::Radius() const {
    const Vector3 c = Center();
    float r = 0;
    // With that centre of 3 and a radius of 1 for both members, the reaches are 3 + 1 and 1 + 1,
    // so the result is 4.
    for (const auto& m : m_Targets)
        if (Transform* t = m.target.get(); t && m.weight > 0)
            r = std::max(r, Vector3::distance(c, t->position()) + m.radius);
    return r;
}

void TargetGroup::remapReferences(const ObjectRemap& copies) {
    for (auto& m : m_Targets) copies.apply(m.target);
}

void TargetGroup::lateUpdate() {
    // A group with no counted member leaves its object in place.
    if (!IsEmpty()) transform().setPosition(Center());
}

} // namespace zq
