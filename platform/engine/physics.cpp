/*
 * Casts a ray at box colliders and reports the nearest one it enters. Raycast walks the trees of
 * all loaded scenes, drops colliders by state and layer, turns each remaining one into a
 * world-space box and leaves the geometry to hitBox. No index or cache is kept, so the cost of a
 * query grows with the number of objects.
 */
#include "platform/engine/physics.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

// Slab test of a ray against an axis-aligned box; the entry distance (0 when
// the origin is inside).
std::optional<float> hitBox(const Ray& ray, Vector3 lo, Vector3 hi) {
    // Starting at 0 rejects boxes behind the origin: a box from -4 to -2 along the ray gives tMax
    // -2, below tMin.
    float tMin = 0, tMax = std::numeric_limits<float>::infinity();
    const float o[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float d[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float l[3] = {lo.x, lo.y, lo.z}, h[3] = {hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces never crosses them, and dividing could give 0/0, so
        // only the origin's position counts.
        if (d[i] == 0) {
            if (o[i] < l[i] || o[i] > h[i]) return std::nullopt;
            continue;
        }
        float t1 = (l[i] - o[i]) / d[i], t2 = (h[i] - o[i]) / d[i];
        // Against a negative direction the far face comes first: origin 5, direction -1, box 2 to
        // 4 gives 3 and 1, swapped to 1 and 3.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

} // namespace

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, std::int32_t layerMask) {
    std::optional<RaycastHit> best;
    const auto mask = static_cast<std::uint32_t>(layerMask);
    for (Scene* scene : Engine::current().scenes().loadedScenes())
        for (GameObject* root : scene->rootGameObjects()) {
            if (!root) continue;
            for (BoxCollider* c : root->getComponentsInChildren<BoxCollider>()) {
                if (!c->isActiveAndEnabled()) continue;
                const int layer = c->gameObject().layer();
                // The range test must come before the shift, which is undefined for a negative
                // count or one above 31.
                if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
                const Transform& t = c->transform();
                const Vector3 scale = t.lossyScale();
                const Vector3 mid = t.position() + Vector3::scale(c->center, scale);
                // A mirrored (negative) scale would swap the box's low and high corners: size 2 at
                // scale -3 must still give a half extent of 3.
                const Vector3 half{std::fabs(c->size.x * scale.x) / 2, std::fabs(c->size.y * scale.y) / 2,
                                   std::fabs(c->size.z * scale.z) / 2};
                auto d = hitBox(ray, mid - half, mid + half);
                if (!d || *d > maxDistance) continue;
                // The comparison is strict, so of two colliders at the same distance the one
                // visited first stays.
                if (!best || *d < best->distance) best = RaycastHit{c, *d, ray.GetPoint(*d)};
            }
        }
    return best;
}

} // namespace zq
