#include "platform/render/culling_group.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {

bool sphereInView(const Camera& camera, Vector3 centre, float radius) {
    const Transform& t = camera.transform();
    const Vector3 p = t.inverseTransformDirection(centre - t.position());
    if (p.z + radius <= 0) return false;
    const float h = static_cast<float>(std::max(1, camera.pixelHeight()));
    const float aspect = static_cast<float>(std::max(1, camera.pixelWidth())) / h;
    if (camera.orthographic) {
        const float halfH = camera.orthographicSize, halfW = halfH * aspect;
        return std::fabs(p.x) <= halfW + radius && std::fabs(p.y) <= halfH + radius;
    }
    const float tanY = std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
    const float tanX = tanY * aspect;
    // Distance of the centre outside each side plane, measured along the plane's normal.
    const auto outside = [&](float lateral, float tanHalf) {
        return (std::fabs(lateral) - tanHalf * p.z) / std::sqrt(1 + tanHalf * tanHalf);
    };
    return outside(p.x, tanX) <= radius && outside(p.y, tanY) <= radius;
}

CullingGroup::CullingGroup() {
    InstancedRendering::current().addCullingGroup(*this);
    registered_ = true;
}

CullingGroup::~CullingGroup() { Dispose(); }

void CullingGroup::SetBoundingSpheres(BoundingSphere* spheres, int length) {
    spheres_ = spheres;
    length_ = spheres ? std::max(0, length) : 0;
    count_ = std::min(count_, length_);
    visible_.assign(static_cast<std::size_t>(length_), 0);
}

void CullingGroup::SetBoundingSphereCount(int count) { count_ = std::clamp(count, 0, length_); }

void CullingGroup::setTargetCamera(Camera* camera) { target_ = Ref<Camera>(camera); }

bool CullingGroup::IsVisible(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < visible_.size() && visible_[index] != 0;
}

void CullingGroup::Dispose() {
    if (registered_) {
        if (Engine* e = Engine::tryCurrent())
            if (auto* r = e->findExtension<InstancedRendering>()) r->removeCullingGroup(*this);
        registered_ = false;
    }
    spheres_ = nullptr;
    length_ = count_ = 0;
    visible_.clear();
}

void CullingGroup::computeVisibility() {
    const Camera* cam = target_.get();
    for (int i = 0; i < length_; ++i) {
        bool v = false;
        if (cam && i < count_) v = sphereInView(*cam, spheres_[i].position, spheres_[i].radius);
        visible_[static_cast<std::size_t>(i)] = v ? 1 : 0;
    }
}

} // namespace zq
