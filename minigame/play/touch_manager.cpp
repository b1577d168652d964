/*
 * Turns the primary touch or mouse button into pulled pins and cut ropes. Each frame update()
 * reads one pointer, converts it to world space and casts from the last point to the new one;
 * cutOn marks a stroke under way and oldMouse holds where its next stretch begins. Strokes act
 * only while the game is in PLAYING and the host has not blocked input through the event
 * registered in awake(). The trail object follows the pointer in levels that ask for it and has no
 * part in what is hit.
 */
#include "minigame/play/touch_manager.h"

#include "core/events/zq_event_mgr.h"
#include "minigame/play/game_manager.h"
#include "minigame/play/play_types.h"
#include "minigame/play/rope_manager.h"
#include "minigame/play/stick_barrier.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/pointer_input.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/hinge_joint_2d.h"
#include "platform/physics2d/physics_2d.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace zq::minigame {

void TouchManager::awake() {
    touchHandler_ = EventIntHandler::of(this, &TouchManager::OpenTouchHandler);
    ZqEventMgr::Instance().Register(PlayEvents::DUNGEON_OPEN_TOUCHE_EVENT, touchHandler_);
}

void TouchManager::onDestroy() {
    if (ZqEventMgr* bus = ZqEventMgr::TryInstance())
        bus->Unregister(PlayEvents::DUNGEON_OPEN_TOUCHE_EVENT, touchHandler_);
}

void TouchManager::remapReferences(const ObjectRemap& copies) {
    copies.apply(thisCamera);
    copies.apply(trailTransform);
}

// Only 1 opens input; every other value blocks it.
void TouchManager::OpenTouchHandler(std::int32_t value) { checkTouch = value == 1; }

void TouchManager::start() {
    GameObject& trail = GameObject::create("Mouse Trail");
    // Has to be set before the move below, which returns early without a trail object.
    trailTransform = &trail;
    MoveTrailToCursor(readPointer().screen);
    trailMaterial = std::make_shared<Material>(Shader::Find("ZqFw/Unlit/Opaque"));
    trailMaterial->SetColor("_Color", trailColor);
    trail.setActive(false);
}

void TouchManager::MoveTrailToCursor(Vector2 screenPosition) {
    GameObject* trail = trailTransform.get();
    Camera* cam = thisCamera.get();
    if (!trail || !cam) return;
    const Ray r = cam->ScreenPointToRay({screenPosition.x, screenPosition.y, 0});
    trail->transform().setPosition(r.GetPoint(distanceFromCamera));
}

TouchManager::Pointer TouchManager::readPointer() const {
    const InputSettings& in = Engine::current().input();
    Pointer p;
    if (!in.touches.empty()) {
        p.screen = in.touches.front().position;
        p.pressed = in.touches.front().began;
        p.held = true;
    } else {
        p.screen = in.mousePosition;
        p.pressed = in.mouseButton0Down;
        // A press counts as held by itself, so the frame of a press never reads as a release in
        // update().
        p.held = p.pressed || PointerInput::of(Engine::current()).mouseButton0Held;
    }
    return p;
}

Vector3 TouchManager::worldPoint(Vector2 screen) const {
    // The play scene's own camera, as for the trail: a host's main camera
    // may be its game's perspective view behind the mini-game.
    Camera* cam = thisCamera.get();
    if (!cam) cam = Camera::main();
    if (!cam) return {screen.x, screen.y, 0};
    // With an orthographic camera the ray starts at the pointer's own x and y, so its origin
    // serves as the world point once z is flattened.
    const Vector3 p = cam->ScreenPointToRay({screen.x, screen.y, 0}).origin;
    return {p.x, p.y, 0};
}

void TouchManager::showTrail(bool on) {
    if (GameObject* trail = trailTransform.get()) trail->setActive(on);
}

void TouchManager::hit(Vector3 from, Vector3 to, bool pinsOnly) {
    const Vector2 a{from.x, from.y};
    const Vector2 d{to.x - from.x, to.y - from.y};
    // Only the first collider along the stretch counts, so anything else in front shields a pin or
    // rope behind it. On a press both ends are equal and the cast has length 0.
    const RaycastHit2D h = Physics2D::Raycast(a, d, d.magnitude(), lmTouch);
    if (!h) return;
    GameObject& g = h.collider->gameObject();
    if (!pinsOnly && g.compareTag(Utils::Tag_Rope_14)) {
        if (auto* node = g.getComponent<RopeNode>()) {
            if (HingeJoint2D* joint = node->hingeJoin2D.get()) joint->setEnabled(false);
            SoundManager::PlaySfx(SoundManager::CUT_ROPE, 1);
            if (RopeManager* ropes = RopeManager::Instance()) ropes->UnUseRope(*node);
        }
        return;
    }
    if (g.compareTag(Utils::TAG_STICKBARRIE))
        if (auto* pin = g.getComponentInParent<StickBarrier>(true)) pin->Pull();
}

void TouchManager::update() {
    const Pointer p = readPointer();
    GameManager* gm = GameManager::Instance();
    const bool trailDrawn = gm && gm->canUseTrail;
    // A release counts whatever the state: a swipe let go outside play would
    // otherwise resume from its stale point in the next level.
    if (cutOn && !p.held) {
        if (trailDrawn) showTrail(false);
        cutOn = false;
        return;
    }
    if (!gm || gm->gameState != GAMESTATE::PLAYING || !checkTouch) return;
    if (p.pressed) {
        // The press frame does not return but runs on into the stroke code below, so a rope under
        // the press can be cut in the same frame.
        cutOn = true;
        currentMouse = oldMouse = worldPoint(p.screen);
        hit(oldMouse, currentMouse, true);
    }
    if (!cutOn) return;
    currentMouse = worldPoint(p.screen);
    hit(oldMouse, currentMouse, false);
    // Each stretch starts where the last one ended, leaving no gap: points at x 0, 1 and 3 give
    // casts from 0 to 1 and from 1 to 3.
    oldMouse = currentMouse;
    if (trailDrawn) {
        showTrail(true);
        MoveTrailToCursor(p.screen);
    }
}

} // namespace zq::minigame
