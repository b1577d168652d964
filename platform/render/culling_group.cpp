/*
 * Tests bounding spheres against a camera's view and keeps the answers by index. A group registers
 * with InstancedRendering when made, and that render phase calls computeVisibility, which takes
 * one CameraView of the target camera and writes a byte per sphere. IsVisible only reads those
 * bytes. The spheres are read through the owner's pointer each time, so it has to stay valid until
 * replaced or disposed of.
 */
#include "platform/render/culling_group.h"

#include "platform/engine/engine.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zq {

CameraView CameraView::of(const Camera& camera) {
    CameraView v;
    const Transform& t = camera.transform();
    v.position = t.position();
    v.toLocal = Quaternion::inverse(t.rotation());
    v.orthographic = camera.orthographic;
    // At least one pixel each way, so the aspect division never meets zero.
    const float h = static_cast<float>(std::max(1, camera.pixelHeight()));
    const float aspect = static_cast<float>(std::max(1, camera.pixelWidth())) / h;
    v.halfH = camera.orthographicSize;
    v.halfW = v.halfH * aspect;
    // Degrees to radians and halved in one step: a field of view of 60 gives tan(30°), about
    // 0.577.
    v.tanY = std::tan(camera.fieldOfView * std::numbers::pi_v<float> / 360.0f);
    v.tanX = v.tanY * aspect;
    v.kx = 1 / std::sqrt(1 + v.tanX * v.tanX);
    v.ky = 1 / std::sqrt(1 + v.tanY * v.tanY);
    return v;
}

bool CameraView::contains(Vector3 centre, float radius) const {
    const Vector3 p = toLocal * (centre - position);
    // A sphere wholly behind the camera, or just touching its plane from behind, is out.
    if (p.z + radius <= 0) return false;
    if (orthographic) return std::fabs(p.x) <= halfW + radius && std::fabs(p.y) <= halfH + radius;
    // Distance of the centre outside each side plane, along the plane's normal.
    return (std::fabs(p.x) - tanX * p.z) * kx <= radius && (std::fabs(p.y) - tanY * p.z) * ky <= radius;
}

bool sphereInView(const Camera& camera, Vector3 centre, float radius) {
    return CameraView::of(camera).contains(centre, radius);
}

CullingGroup::CullingGroup() {
    InstancedRendering::current().addCullingGroup(*this);
    registered_ = true;
}

CullingGroup::~CullingGroup() { Dispose(); }

void CullingGroup::SetBoundingSpheres(BoundingSphere* spheres, int length) {
    spheres_ = spheres;
    length_ = spheres ? std::max(0, length) : 0;
    // The count can only shrink here: 6 becomes 4 for an array of 4, but a longer array needs
    // SetBoundingSphereCount to take in more.
    count_ = std::min(count_, length_);
    visible_.assign(static_cast<std::size_t>(length_), 0);
}

void CullingGroup::SetBoundingSphereCount(int count) { count_ = std::clamp(count, 0, length_); }

void CullingGroup::setTargetCamera(Camera* camera) { target_ = Ref<Camera>(camera); }

bool CullingGroup::IsVisible(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < visible_.size() && visible_[index] != 0;
}

// Can be called again, as the destructor does after an explicit call; tryCurrent allows for the
// engine being gone already.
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
    // Cleared before the camera check, so spheres beyond count_, or a group without a camera, read
    // as invisible.
    std::fill(visible_.begin(), visible_.end(), 0);
    if (!cam) return;
    const CameraView view = CameraView::of(*cam);
    for (int i = 0; i < count_; ++i)
        visible_[static_cast<std::size_t>(i)] = view.contains(spheres_[i].position, spheres_[i].radius) ? 1 : 0;
}

} // namespace zq
