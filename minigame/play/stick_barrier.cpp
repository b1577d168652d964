/*
 * Moves pins in fixed steps from a pull until they arrive, return or leave the view. Pull sets
 * beginMove, and each fixed step then drives a directional pin by velocity or eases a FREE pin
 * towards its start or end. A head that meets another pin sets moveBack, which turns the motion
 * towards vStartPos. Leaving the view during play deactivates the pin and takes it off the level's
 * key pins, unless it is on its way back.
 */
#include "minigame/play/stick_barrier.h"

#include "minigame/play/game_manager.h"
#include "minigame/play/map_level_manager.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

#include <algorithm>

namespace zq::minigame {

namespace {

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

Vector2 directionOf(StickBarrier::MOVETYPE t) {
    switch (t) {
    case StickBarrier::MOVETYPE::RIGHT: return {1, 0};
    case StickBarrier::MOVETYPE::LEFT: return {-1, 0};
    case StickBarrier::MOVETYPE::UP: return {0, 1};
    case StickBarrier::MOVETYPE::DOWN: return {0, -1};
    case StickBarrier::MOVETYPE::FREE: break;
    }
    return {0, 0};
}

Vector2 xy(Vector3 v) { return {v.x, v.y}; }

} // namespace

void StickBarrier::remapReferences(const ObjectRemap& copies) { copies.apply(_rig2D); }

void StickBarrier::start() {
    // A FREE pin keeps the start saved in its data, since its position here need not be that
    // start.
    if (_moveType != MOVETYPE::FREE) vStartPos = xy(transform().localPosition());
}

void StickBarrier::fixedUpdate() {
    if (beginMove) MoveStickBarrie();
}

void StickBarrier::onBecameInvisible() { OnBecameInvisible(); }

void StickBarrier::Pull() {
    // A pull during motion is ignored, so the sound and the key pin removal don't repeat.
    if (beginMove) return;
    if (_moveType == MOVETYPE::FREE) {
        SoundManager::PlaySfx(SoundManager::MOVE_STICK_CLICK, 1);
        if (MapLevelManager* level = MapLevelManager::Instance()) level->RemoveKeyPin(*this);
    } else {
        SoundManager::PlaySfx(SoundManager::MOVE_STICK, 1);
    }
    beginMove = true;
    EngineLog::instance().info("pinpull: pull " + gameObject().name());
}

void StickBarrier::stop() {
    if (Rigidbody2D* body = _rig2D.get()) body->setVelocity({0, 0});
}

void StickBarrier::MoveStickBarrie() {
    if (_moveType != MOVETYPE::FREE) {
        if (!moveBack) {
            // Set again on each step; with the default moveSpeed of 2, a RIGHT pin moves at 2 * 2
            // = 4 units a second.
            if (Rigidbody2D* body = _rig2D.get()) body->setVelocity(directionOf(_moveType) * (moveSpeed * speedAdd));
            return;
        }
        MoveStick(vStartPos);
        if ((xy(transform().localPosition()) - vStartPos).magnitude() <= kArrival) {
            beginMove = false;
            moveBack = false;
        }
        return;
    }
    const Vector2 target = moveBack ? vStartPos : vEndPos;
    if (!isMove2Pos) {
        if ((xy(transform().localPosition()) - target).magnitude() > kArrival) {
            MoveStick(target);
            return;
        }
    } else {
        // This mode measures in world space, with a tolerance ten times wider than the local one.
        if ((xy(transform().position()) - target).magnitude() > kArrivalWorld) {
            MoveStick2Pos(target);
            return;
        }
        stop();
    }
    beginMove = false;
    // Flipped on arrival, so the next pull glides to the opposite end.
    moveBack = !moveBack;
}

void StickBarrier::MoveStick(Vector2 endPos) {
    // Covers a fraction of the remaining way: with a 0.02 s step and speed 2, t is 0.04, so 1 unit
    // left becomes 0.96, then 0.9216. The target is approached but not hit exactly, hence the
    // arrival tolerances.
    const float t = clamp01(Engine::current().time().fixedDeltaTime() * moveSpeed);
    const Vector3 p = transform().localPosition();
    transform().setLocalPosition({p.x + (endPos.x - p.x) * t, p.y + (endPos.y - p.y) * t, 0});
}

void StickBarrier::MoveStick2Pos(Vector2 endPos) {
    const float t = clamp01(Engine::current().time().fixedDeltaTime() * moveSpeed);
    const Vector3 p = transform().position();
    transform().setPosition({p.x + (endPos.x - p.x) * t, p.y + (endPos.y - p.y) * t, 0});
}

void StickBarrier::OnBecameInvisible() {
    GameManager* gm = GameManager::Instance();
    if (!gm || gm->gameState != GAMESTATE::PLAYING || moveBack) return;
    gameObject().setActive(false);
    if (MapLevelManager* level = MapLevelManager::Instance()) level->RemoveKeyPin(*this);
    EngineLog::instance().info("pinpull: pin out " + gameObject().name());
}

void StickBarrier::SaveStartPos() {
    const Vector3 p = transform().localPosition();
    vStartPos = xy(p);
    transform().setLocalPosition({p.x, p.y, 0});
}

void StickBarrier::SaveEndPos() {
    vEndPos = xy(transform().localPosition());
    // A start within 0.00001 of the origin counts as unset and takes the end position.
    if (vStartPos.x * vStartPos.x + vStartPos.y * vStartPos.y < 1e-10f) vStartPos = vEndPos;
    transform().setLocalPosition({vStartPos.x, vStartPos.y, 0});
}

void HeadStick::remapReferences(const ObjectRemap& copies) { copies.apply(stickBarrier); }

void HeadStick::onTriggerEnter2D(Collider2D& other) {
    if (continueDetect) return;
    StickBarrier* pin = stickBarrier.get();
    if (!pin || !pin->beginMove || !other.gameObject().compareTag(Utils::TAG_STICKBARRIE)) return;
    if (Rigidbody2D* body = pin->_rig2D.get()) body->setVelocity({0, 0});
    // From the next fixed step the pin eases back instead of being given its outward velocity
    // again.
    pin->moveBack = true;
    SoundManager::PlaySfx(SoundManager::FOUND_OTHER_STICK, 1);
}

} // namespace zq::minigame
