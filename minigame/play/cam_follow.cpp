/*
 * Eases the camera's size and this object's position towards their targets on each frame while
 * beginFollow is set. In stand-alone play it also grows the result panel and then activates the
 * coin object. awake records the camera's starting position and size, which ResetCamera puts back
 * without touching beginFollow.
 */
#include "minigame/play/cam_follow.h"

#include "minigame/play/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

#include <algorithm>

namespace zq::minigame {

namespace {
// Clamping t makes a very long frame land on b instead of overshooting it.
float lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }
} // namespace

void CamFollow::awake() {
    if (Camera* cam = _myCam.get()) {
        oriPos = cam->transform().position();
        oriCameraSize = cam->orthographicSize;
    }
}

void CamFollow::remapReferences(const ObjectRemap& copies) {
    copies.apply(_myCam);
    copies.apply(objectToFollow);
    copies.apply(PanelWin);
    copies.apply(BG);
}

void CamFollow::ResetCamera() {
    if (Camera* cam = _myCam.get()) {
        cam->transform().setPosition(oriPos);
        cam->orthographicSize = oriCameraSize;
    }
}

void CamFollow::update() {
    if (!beginFollow) return;
    Camera* cam = _myCam.get();
    // Easing covers only a share of the remaining distance and so hardly ever reaches camSize
    // itself; the margin ends it. With camSize 2.7 the follow stops at about 2.75.
    if (!cam || cam->orthographicSize <= camSize + 0.05f) {
        beginFollow = false;
        return;
    }
    // At speed 2 a frame of 0.02 s gives 0.04, so 4% of the remaining distance; the panel below
    // moves at three times that, 12%.
    interpolation = speed * Engine::current().time().deltaTime();
    cam->orthographicSize = lerp(cam->orthographicSize, camSize, interpolation);
    position = transform().position();
    if (GameObject* target = objectToFollow.get()) {
        const Vector3 to = target->transform().position();
        position.x = lerp(position.x, to.x, interpolation);
        position.y = lerp(position.y, to.y, interpolation);
        transform().setPosition(position);
    }
    GameManager* gm = GameManager::Instance();
    if (!GameManager::runWithStandAlone() || !gm) return;
    GameObject* panel = PanelWin.get();
    if (!panel) return;
    Vector3 s = panel->transform().localScale();
    s.x = lerp(s.x, 1, 3 * interpolation);
    s.y = lerp(s.y, 1, 3 * interpolation);
    panel->transform().setLocalScale(s);
    GameObject* coins = gm->bouderCoinFly.get();
    const Image* face = gm->gPanelWin.get();
    // The panel serves wins and losses alike, so its sprite tells which one is showing.
    const bool losing = face && gm->loseSp && face->sprite == gm->loseSp;
    if (coins && !coins->activeSelf() && !losing && s.x <= 1.1f) coins->setActive(true);
}

} // namespace zq::minigame
