#include "platform/render/renderer_visibility.h"

#include "platform/engine/became_invisible.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"

#include <cmath>
#include <optional>

namespace zq {

namespace {

// The renderer's box in the world, its corners turned with the object.
struct WorldBox {
    Vector3 center;
    float hx = 0, hy = 0;
};

WorldBox worldBox(const Renderer& r) {
    const Transform& t = r.transform();
    Vector2 c{}, size{};
    if (!r.localBounds(c, size)) return {t.position(), 0, 0};
    const Vector3 s = t.lossyScale();
    const float bx = std::abs(size.x * s.x) / 2, by = std::abs(size.y * s.y) / 2;
    const float a = t.eulerAngles().z * 3.14159265f / 180.0f;
    const float cs = std::abs(std::cos(a)), sn = std::abs(std::sin(a));
    return {t.transformPoint({c.x, c.y, 0}), cs * bx + sn * by, sn * bx + cs * by};
}

bool drawsLayer(const Renderer& r, const Camera& camera) {
    const unsigned mask = static_cast<unsigned>(camera.cullingMask);
    return (mask >> (r.gameObject().layer() & 31)) & 1u;
}

bool boxInView(const WorldBox& b, const Camera& camera) {
    if (camera.orthographic) {
        const Vector3 c = camera.transform().position();
        const float h = camera.orthographicSize;
        const float w = h * camera.aspect();
        return b.center.x + b.hx >= c.x - w && b.center.x - b.hx <= c.x + w && b.center.y + b.hy >= c.y - h &&
               b.center.y - b.hy <= c.y + h;
    }
    // A perspective view: some corner of the box in front of the camera and on its screen.
    for (const float sx : {-1.0f, 1.0f})
        for (const float sy : {-1.0f, 1.0f}) {
            const Vector3 p = camera.WorldToScreenPoint({b.center.x + sx * b.hx, b.center.y + sy * b.hy, b.center.z});
            if (p.z > 0 && p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(camera.pixelWidth()) &&
                p.y <= static_cast<float>(camera.pixelHeight()))
                return true;
        }
    return false;
}

} // namespace

bool RendererVisibility::inView(const Renderer& r, const Camera& camera) {
    return drawsLayer(r, camera) && boxInView(worldBox(r), camera);
}

void RendererVisibility::update(const std::vector<Renderer*>& renderers, const std::vector<Camera*>& viewers) {
    std::vector<Ref<Renderer>> left;
    for (Renderer* r : renderers) {
        // The box once a renderer, not once a camera, and only when some camera draws its layer.
        std::optional<WorldBox> box;
        bool seen = false;
        for (const Camera* c : viewers) {
            if (!drawsLayer(*r, *c)) continue;
            if (!box) box = worldBox(*r);
            if (boxInView(*box, *c)) {
                seen = true;
                break;
            }
        }
        if (r->visible_ && !seen) left.emplace_back(r);
        r->visible_ = seen;
    }
    for (const Ref<Renderer>& ref : left) {
        // An earlier object's answer may have switched this renderer off or destroyed it.
        Renderer* r = ref.get();
        if (!r || r->slot_ < 0) continue;
        sendBecameInvisible(r->gameObject());
    }
}

} // namespace zq
