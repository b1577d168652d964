/*
 * Reacts to what touches the chest: lava switches it off and has the hero die, while the hero's
 * body either opens it or starts the level's battle first. The level's canOpenChest and
 * triggerBattleEvent flags choose between the two, and GameManager's gameState shuts out the
 * hero's touch once the play is decided. An opening runs on through IEOpenChest, which starts the
 * clip, and onComplete, which the skeleton calls when the clip ends; start has to hook that
 * callback beforehand.
 */
#include "minigame/play/chest.h"

#include "core/events/zq_event_mgr.h"
#include "minigame/play/cam_follow.h"
#include "minigame/play/game_manager.h"
#include "minigame/play/map_level_manager.h"
#include "minigame/play/object_pooler.h"
#include "minigame/play/player_manager.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/render/camera.h"

#include <memory>

namespace zq::minigame {

// Runs on each activation, so the body is looked up again when a battle level switches the chest
// off and back on.
void Chest::onEnable() { rig2d = gameObject().getComponent<Rigidbody2D>(); }

void Chest::start() {
    if (SkeletonGraphic* skeleton = saChest.get())
        skeleton->AnimationState().Complete = [self = Ref<Chest>(this)](TrackEntry&) {
            // The skeleton may outlive this component.
            if (Chest* me = self.get()) me->onComplete();
        };
}

void Chest::remapReferences(const ObjectRemap& copies) {
    copies.apply(_pOpenChest);
    copies.apply(saChest);
    copies.apply(rig2d);
}

void Chest::onTriggerEnter2D(Collider2D& other) {
    GameManager* gm = GameManager::Instance();
    PlayerManager* hero = PlayerManager::Instance();
    GameObject& o = other.gameObject();
    if (o.compareTag(Utils::TAG_LAVA)) {
        // Lava counts only at its first contact: hasDetect is set below even when the hero is not
        // playing or the game is already won, so a later contact does nothing here.
        if (!hasDetect && hero && hero->pState == PlayerManager::P_STATE::PLAYING && gm &&
            gm->gameState != GAMESTATE::WIN) {
            gameObject().setActive(false);
            hero->OnPlayerDie(false);
            if (ObjectPoolerManager* pools = ObjectPoolerManager::Instance())
                if (ObjectPooler* fx = pools->effectDestroyPooler.get()) {
                    GameObject& puff = fx->GetPooledObject();
                    // The puff appears at the lava object's position, not at the chest's own.
                    puff.transform().setPosition(o.transform().position());
                    puff.setActive(true);
                }
            EngineLog::instance().info("pinpull: chest lost in lava");
        }
        hasDetect = true;
    }
    if (!o.compareTag(Utils::Tag_BodyPlayer_8) || !gm || gm->gameState == GAMESTATE::LOSE ||
        gm->gameState == GAMESTATE::WIN)
        return;
    MapLevelManager* level = MapLevelManager::Instance();
    if (!level) return;
    if (level->canOpenChest) {
        // WIN is set first, since the check above then turns away further touches while the
        // opening runs.
        gm->gameState = GAMESTATE::WIN;
        // The flag is added to the present constraints, so a rotation frozen before stays frozen
        // too.
        if (Rigidbody2D* rig = rig2d.get()) rig->setConstraints(rig->constraints() | kFreezePosition);
        if (!level->hasBattleEvent && hero) hero->OnWin(true);
        SoundManager::PlaySfx(SoundManager::OPEN_CHEST, 1);
        EngineLog::instance().info("pinpull: chest opens");
        startRoutine(IEOpenChest());
    } else if (!level->triggerBattleEvent) {
        // Stays set until the level's DoShowChest clears it, so touching the chest again cannot
        // start a second battle.
        level->triggerBattleEvent = true;
        if (hero) hero->TriggerBattleEvent();
    }
}

Routine Chest::IEOpenChest() {
    co_await seconds(0.2f);
    if (SkeletonGraphic* skeleton = saChest.get()) skeleton->AnimationState().SetAnimation(0, animOpen, false);
    MapLevelManager* level = MapLevelManager::Instance();
    if (!level || !level->hasBattleEvent) co_return;
    co_await seconds(0.2f);
    PlayerManager* hero = PlayerManager::Instance();
    GameManager* gm = GameManager::Instance();
    CamFollow* follow = gm ? gm->_camFollow.get() : nullptr;
    Camera* cam = follow ? follow->_myCam.get() : nullptr;
    if (hero && cam) {
        const Vector3 p = hero->transform().position();
        // The point lies 0.7 above the hero's origin on the plane z = 0: a hero at (3, -1) gives
        // the world point (3, -0.3, 0).
        const Vector3 screen = cam->WorldToScreenPoint({p.x, p.y + 0.7f, 0});
        ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_OPEN_CHEST, Value::box(std::make_shared<Vector3>(screen)));
    }
    if (hero)
        if (Transform* parent = hero->transform().parent())
            if (Transform* gems = parent->find("SpawnGems")) gems->gameObject().setActive(true);
}

void Chest::onComplete() {
    SkeletonGraphic* skeleton = saChest.get();
    auto entry = skeleton ? skeleton->AnimationState().GetCurrent(0) : nullptr;
    // The callback comes for whatever clip completes, so the sparkle and the win wait for animOpen
    // on track 0.
    if (!entry || entry->animation != animOpen) return;
    if (GameObject* sparkle = _pOpenChest.get()) sparkle->setActive(true);
    PlayerManager* hero = PlayerManager::Instance();
    if (!hero) return;
    MapLevelManager* level = MapLevelManager::Instance();
    if (level && level->hasBattleEvent)
        hero->PlayAnim(hero->str_Win, true);
    else
        hero->OnWin(true);
}

void Chest::PlayAnim(SkeletonGraphic* saPlayer, const std::string& anim, bool isLoop) {
    if (!saPlayer) return;
    auto current = saPlayer->AnimationState().GetCurrent(0);
    if (current && current->animation == anim) return;
    saPlayer->AnimationState().SetAnimation(0, anim, isLoop);
}

} // namespace zq::minigame
