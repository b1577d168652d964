/*
 * Each frame writes the eye's parameters to its material, then derives both the facing normal and
 * the rotation from the target's position. Without a target the parameters are still written, but
 * the facing stays as it was.
 */
#include "render/features/eye.h"

#include "platform/engine/application_quit.h"
#include "platform/engine/look_rotation.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"

namespace zq {

void eye::start() {
    quit_ = ApplicationQuit::current().add([this] { OnApplicationQuit(); });
}

void eye::onDestroy() {
    if (quit_) ApplicationQuit::current().remove(quit_);
    quit_ = 0;
}

void eye::update() {
    if (mat) {
        mat->SetFloat("_anteriorChamberDepth", depth);
        mat->SetFloat("_radius", radius);
        mat->SetFloat("_IOR", IOR);
    }
    Transform* target = dirObject.get();
    if (!target) return;
    // This points from the target to the eye, opposite to look below: an eye at the origin with
    // its target at (0, 0, 2) gets the normal (0, 0, -1).
    const Vector3 away = transform().position() - target->position();
    // A target at the eye itself gives no way to face: the last one stands.
    if (away.magnitude() > 1e-6f) frontNormal = away.normalized();
    if (mat) mat->SetVector("_frontNormalW", {frontNormal.x, frontNormal.y, frontNormal.z, 0});
    const Vector3 look = target->position() - transform().position();
    if (look.magnitude() > 1e-6f) transform().setRotation(lookRotation(look));
}

// The material is shared, so its normal is put back to the default rather than left at the last
// facing.
void eye::OnApplicationQuit() {
    frontNormal = {0, 0, -1};
    if (mat) mat->SetVector("_frontNormalW", {0, 0, -1, 0});
}

void eye::remapReferences(const ObjectRemap& copies) { copies.apply(dirObject); }

} // namespace zq
