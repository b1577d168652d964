/*
 * Tests an object's upright bounding rectangle against the view rectangle of each active
 * orthographic camera. The rectangle is centred on the object's position, and touching an edge
 * counts as being in view.
 */
#include "minigame/play/camera_view.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/render/camera.h"

#include <cmath>

namespace zq::minigame {

bool InSomeCameraView(const GameObject& object) {
    const Transform& t = object.transform();
    const Vector3 at = t.position();
    float hx = 0, hy = 0;
    if (auto* box = object.getComponent<BoxCollider2D>()) {
        const Vector3 s = t.lossyScale();
        const float bx = std::abs(box->size().x * s.x) / 2, by = std::abs(box->size().y * s.y) / 2;
        const float a = t.eulerAngles().z * 3.14159265f / 180.0f;
        const float c = std::abs(std::cos(a)), n = std::abs(std::sin(a));
        // Half extents of the upright rectangle around the turned box: a 2 by 1 box at 90 degrees
        // gets hx 0.5 and hy 1.
        hx = c * bx + n * by;
        hy = n * bx + c * by;
    }
    for (const Camera* cam : Camera::allCameras()) {
        if (!cam->isActiveAndEnabled() || !cam->orthographic) continue;
        const Vector3 c = cam->transform().position();
        const float h = cam->orthographicSize;
        // orthographicSize is half the view's height, so size 5 at 1600 by 800 pixels gives a half
        // width of 10.
        const float w = cam->pixelHeight() > 0 ? h * static_cast<float>(cam->pixelWidth()) / cam->pixelHeight() : h;
        if (at.x + hx >= c.x - w && at.x - hx <= c.x + w && at.y + hy >= c.y - h && at.y - hy <= c.y + h)
            return true;
    }
    return false;
}

} // namespace zq::minigame
