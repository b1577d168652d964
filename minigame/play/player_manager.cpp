/*
 * Drives the hero through a level: idle, walking by itself, hopping, striking, dying or winning.
 * fixedUpdate casts lines and keeps the hits in fields; once the hero stands on ground and the
 * level has no pins left, delayMove sets beginMove and a direction, which walk obeys on later
 * steps. Triggers on the body, head and sword lead to death, a turn, the sword or the battle. Both
 * endings reach MapLevelManager through delayed routines: OnPlayerDie by delayLose, OnWin by
 * ISShowWin. The animation on track 0 is part of the state, since endPose and onComplete compare
 * its name.
 */
#include "minigame/play/player_manager.h"

#include "minigame/play/characters.h"
#include "minigame/play/game_manager.h"
#include "minigame/play/map_level_manager.h"
#include "minigame/save/data_controller.h"
#include "minigame/save/data_param.h"
#include "minigame/save/hero_data.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

#include <algorithm>

namespace zq::minigame {

namespace {

Vector2 xy(Vector3 v) { return {v.x, v.y}; }
// An unset point reads as the origin, (0, 0).
Vector2 at(const Ref<Transform>& t) { return t ? xy(t->position()) : Vector2{}; }

// Without a manager the state counts as BEGIN, so tests for WIN or LOSE fail.
GAMESTATE playState() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->gameState : GAMESTATE::BEGIN;
}

bool battleRunning() {
    MapLevelManager* level = MapLevelManager::Instance();
    return level && level->triggerBattleEvent;
}

} // namespace

void PlayerManager::awake() {
    SetInstance(this);
    DataController* saves = DataController::instance();
    if (saves && saves->heroData) {
        const auto& infos = saves->heroData->infos;
        // currentHero indexes the saved list. With three heroes 0 to 2 are accepted, while -1 or 3
        // leaves the hero's present look.
        if (DataParam::currentHero >= 0 && DataParam::currentHero < static_cast<int>(infos.size()))
            Dress(infos[static_cast<std::size_t>(DataParam::currentHero)].nameSkin);
    }
}

bool PlayerManager::Dress(const std::string& skinName) {
    SkeletonGraphic* graphic = saPlayer.get();
    const SkeletonData* data = graphic ? graphic->skeleton().data.get() : nullptr;
    // A skin the skeleton lacks changes nothing: the hero keeps its look.
    if (!data || !data->HasSkin(skinName)) return false;
    SkeletonSkin skin{"new-skin", {}};
    skin.AddSkin(skinName);
    graphic->skeleton().SetSkin(std::move(skin));
    // The order matters: the slots return to the setup pose to pick up the new skin's attachments,
    // then the current animation is applied again so that the setup pose does not show.
    graphic->skeleton().SetSlotsToSetupPose();
    graphic->AnimationState().Apply(graphic->skeleton());
    return true;
}

// A new reference to another object must be added here, or a copied hero would keep pointing at
// the original's parts.
void PlayerManager::remapReferences(const ObjectRemap& copies) {
    copies.apply(saPlayer);
    copies.apply(_rig2D);
    for (Ref<Transform>* t : {&body, &ground, &leftCheckStick, &rightCheckStick, &leftJump, &rightJump})
        copies.apply(*t);
    copies.apply(enBase);
    copies.apply(effectDie);
    copies.apply(skull);
}

void PlayerManager::start() {
    if (GameManager* gm = GameManager::Instance()) gm->gTargetFollow = &gameObject();
    OnIdleState();
    if (SkeletonGraphic* skeleton = saPlayer.get()) skeleton->AnimationState().Complete = [self = Ref<PlayerManager>(this)](TrackEntry&) {
            // The skeleton may outlive this component.
            if (PlayerManager* me = self.get()) me->onComplete();
        };
    if (SkeletonGraphic* skeleton = saPlayer.get())
        skeleton->AnimationState().AddEventHandler([self = Ref<PlayerManager>(this)](TrackEntry&, std::string_view name) {
            if (PlayerManager* me = self.get()) me->Event(std::string(name));
        });
}

// Track 0 carries the body and track 1 the blink, so only track 0 tells what the hero is doing.
// The result is empty when there is no skeleton or nothing plays.
std::string PlayerManager::BodyAnimation() const {
    SkeletonGraphic* skeleton = saPlayer.get();
    if (!skeleton) return {};
    auto entry = skeleton->AnimationState().GetCurrent(0);
    return entry ? entry->animation : std::string();
}

// The sign of the skeleton's x scale is the only record of the facing. Without a skeleton the hero
// counts as facing right.
bool PlayerManager::FacingRight() const {
    SkeletonGraphic* skeleton = saPlayer.get();
    return !skeleton || skeleton->transform().localScale().x > 0;
}

void PlayerManager::PlayAnim(const std::string& anim_, bool isLoop) {
    SkeletonGraphic* skeleton = saPlayer.get();
    // walk calls this on each physics step; restarting the same animation every time would hold it
    // on its first frame.
    if (!skeleton || BodyAnimation() == anim_) return;
    skeleton->AnimationState().SetAnimation(0, anim_, isLoop);
}

// str_Lose is not an end pose: death is told by pState, and a dead hero must still reach walk to
// lose its sideways speed.
bool PlayerManager::endPose() const {
    const std::string a = BodyAnimation();
    return a == str_Win || a == str_Win2 || a == str_OpenWithSword || a == str_OpenWithoutSword;
}

void PlayerManager::OnIdleState() {
    // This overwrites any state, DIE included, so callers that run after a wait must check for
    // death first.
    pState = P_STATE::PLAYING;
    if (Rigidbody2D* rig = _rig2D.get()) rig->setVelocity({0, 0});
    beginMove = false;
    if (SkeletonGraphic* skeleton = saPlayer.get()) skeleton->AnimationState().SetAnimation(1, str_Blink, false);
    PlayAnim(str_idle, true);
}

void PlayerManager::update() {
    if (BodyAnimation() == str_idle) HeroBlink();
}

void PlayerManager::HeroBlink() {
    // The clock advances only while the body is idle and keeps its value through other animations.
    timeBlink += Engine::current().time().deltaTime();
    if (timeBlink < timeConst) return;
    if (SkeletonGraphic* skeleton = saPlayer.get()) skeleton->AnimationState().SetAnimation(1, str_Blink, false);
    timeBlink = 0;
}

void PlayerManager::HeroJump() {
    // isJump stays set until fixedUpdate finds ground again, which prevents a second hop in the
    // air.
    if (pState == P_STATE::DIE || pState == P_STATE::WIN || isJump) return;
    const float scale = saPlayer ? saPlayer->transform().localScale().x : 1;
    // The x scale doubles as the sideways speed: facing left at scale -1 gives (-1, 4). When walk
    // runs later in the same step it replaces the x part but keeps the upward 4.
    if (Rigidbody2D* rig = _rig2D.get()) rig->setVelocity({scale, 4});
    isJump = true;
    EngineLog::instance().info("pinpull: hero jump");
}

void PlayerManager::fixedUpdate() {
    GameManager* gm = GameManager::Instance();
    if (battleRunning() || !gm || !gm->playerMove || endPose()) return;
    const bool dead = pState == P_STATE::DIE;
    // A dead hero casts no new lines; the hits keep their last values for the code below.
    if (!dead) {
        vStart = body ? body->position() : transform().position();
        const Ref<Transform>& end = FacingRight() ? rightCheckStick : leftCheckStick;
        vEnd = end ? end->position() : vStart;
        hit2D = Physics2D::Linecast(xy(vStart), xy(vEnd), lmColl);
        if (beginMove) {
            checkJumpStart = at(ground);
            checkJumpEnd = at(FacingRight() ? rightJump : leftJump);
            hitForward = Physics2D::Linecast(checkJumpStart, checkJumpEnd, lmMapObject);
        }
        _vStart = ground ? ground->position() : transform().position();
        // The ground line reaches 0.15 below the feet: with ground at y 1.00 it ends at 0.85.
        _vEnd = {_vStart.x, _vStart.y - 0.15f, 0};
        hitDown = Physics2D::Linecast(xy(_vStart), xy(_vEnd), lmMapObject);
    }
    if (hitDown) {
        isJump = false;
        MapLevelManager* level = MapLevelManager::Instance();
        // A hero with the sword does not set off this way; it waits for a direction trigger.
        if (!beginMove && !isTakeSword && level && level->lstAllStick.empty()) PrepareRotate();
    }
    if (!dead && beginMove && hitForward) {
        const GameObject& o = hitForward.collider->gameObject();
        // Only a stone not named FallingStone, or an object tagged Tag_Chan_10, is hopped over,
        // and a bottom wall never is.
        if (!o.compareTag(Utils::TAG_WALL_BOTTOM) &&
            ((o.compareTag(Utils::TAG_STONE) && o.name() != "FallingStone") || o.compareTag(Utils::Tag_Chan_10)))
            HeroJump();
    }
    if (beginMove && gm->gameState != GAMESTATE::WIN) {
        if (isMoveLeft)
            MoveLeft();
        else if (isMoveRight)
            MoveRight();
    }
}

void PlayerManager::PrepareRotate() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->playerMove) startRoutine(delayMove());
}

Routine PlayerManager::delayMove() {
    co_await seconds(0.25f);
    // A quarter of a second has passed, so the conditions are tested again: the hero may have
    // died, won, taken the sword or left the ground.
    if (endPose() || isTakeSword || pState == P_STATE::DIE || pState == P_STATE::WIN || !hitDown) co_return;
    // PrepareRotate runs on each step until beginMove is set, so several of these routines can
    // overlap. They set the same flags, and this keeps the later ones from logging a new walk.
    const bool wasWalking = beginMove;
    beginMove = true;
    if (!FacingRight()) {
        isMoveLeft = true;
        EngineLog::instance().info("=====dectect left");
    } else {
        isMoveRight = true;
        EngineLog::instance().info("=====dectect right");
    }
    if (!wasWalking) EngineLog::instance().info("pinpull: hero walks");
}

void PlayerManager::MoveLeft() { walk(-1); }
void PlayerManager::MoveRight() { walk(1); }

void PlayerManager::walk(float direction) {
    Rigidbody2D* rig = _rig2D.get();
    // The vertical speed is carried over in each branch that sets a velocity, so falls and hops go
    // on while the walk changes only x.
    const float vy = rig ? rig->velocity().y : 0;
    // Something ahead stops the hero only without the sword; an armed hero walks on.
    if (hit2D && !isTakeSword) {
        if (pState != P_STATE::DIE) {
            if (rig) rig->setVelocity({0, vy});
            if (!endPose()) PlayAnim(str_idle, true);
        }
        return;
    }
    if (pState == P_STATE::DIE) {
        if (rig) rig->setVelocity({0, vy});
        return;
    }
    movement = {direction * moveSpeed, 0};
    if (rig) rig->setVelocity({movement.x, vy});
    if (!endPose()) PlayAnim(isTakeSword ? str_MoveWithSword : str_Move, true);
    EngineLog::instance().info(direction < 0 ? "====move left====" : "====move right====");
}

void PlayerManager::onTriggerEnter2D(Collider2D& other) {
    if (battleRunning()) return;
    GameObject& o = other.gameObject();
    // The battle zone is known by its object name, not by a tag, so renaming that node in a level
    // disables the battle.
    if (o.name() == "BattleEvent" && playState() != GAMESTATE::LOSE) {
        TriggerBattleEvent();
        return;
    }
    if (o.compareTag(Utils::Tag_ChangeDir_12)) {
        // The trigger's own x scale holds the new direction: 1 turns the hero right, -1 or 0 turns
        // it left.
        const float sx = o.transform().localScale().x;
        isMoveLeft = sx <= 0;
        isMoveRight = sx > 0;
        // This is what sets an armed hero walking, since taking the sword cleared beginMove.
        if (isTakeSword) beginMove = true;
        if (SkeletonGraphic* skeleton = saPlayer.get()) {
            Vector3 s = skeleton->transform().localScale();
            s.x = sx > 0 ? 1.0f : -1.0f;
            skeleton->transform().setLocalScale(s);
        }
        return;
    }
    const bool arrow = o.compareTag(Utils::Tag_Arrow_16);
    // Hiding the arrow makes it free for its pool again, even when the hit does no harm.
    if (arrow) o.setActive(false);
    if ((arrow || o.compareTag(Utils::Tag_TrapOther_15)) && Alive() && playState() != GAMESTATE::WIN)
        OnPlayerDie(true);
}

void PlayerManager::OnPlayerDie(bool effect) {
    GameManager* gm = GameManager::Instance();
    // The WIN state comes one second after the winning pose starts, so a death within that second
    // still counts as a loss.
    if (gm && gm->gameState == GAMESTATE::WIN) return;
    pState = P_STATE::DIE;
    if (gm) gm->gameState = GAMESTATE::LOSE;
    if (Rigidbody2D* rig = _rig2D.get()) {
        rig->setVelocity({0, 0});
        rig->setConstraints(kFreezePositionX);
        transform().setRotation(Quaternion::identity());
        // Kept as it stands: the rotation's constraint replaces the position's.
        rig->setConstraints(kFreezeRotation);
    }
    // PlayAnim ignores the animation already playing. Passing through idle makes str_Lose start
    // afresh even if it was on the track.
    PlayAnim(str_idle, true);
    if (GameObject* e = effectDie.get()) e->setActive(effect);
    if (GameObject* s = skull.get()) s->setActive(effect);
    SoundManager::PlaySfx(SoundManager::HERO_DIE, 1);
    // Fades the blink out over 0.2 seconds so that it does not play over the death animation.
    if (SkeletonGraphic* skeleton = saPlayer.get()) skeleton->AnimationState().SetEmptyAnimation(1, 0.2f);
    PlayAnim(str_Lose, false);
    EngineLog::instance().info("pinpull: hero dies");
    startRoutine(delayLose());
}

Routine PlayerManager::delayLose() {
    co_await seconds(0.1f);
    if (MapLevelManager* level = MapLevelManager::Instance()) level->OnLose();
}

// With playcollect the hero first plays an opening animation, whose end leads to ISShowWin through
// onComplete. Without it ISShowWin starts directly, before the win guard below is reached.
void PlayerManager::OnWin(bool playcollect) {
    if (Rigidbody2D* rig = _rig2D.get()) {
        rig->setVelocity({0, rig->velocity().y});
        transform().setRotation(Quaternion::identity());
        rig->setConstraints(kFreezeRotation);
    }
    beginMove = false;
    if (!playcollect) {
        startRoutine(ISShowWin());
        return;
    }
    if (win) return;
    PlayAnim(isTakeSword ? str_OpenWithSword : str_OpenWithoutSword, false);
    win = true;
    isMoveLeft = isMoveRight = false;
    EngineLog::instance().info("pinpull: hero wins");
    startRoutine(delayWin());
}

Routine PlayerManager::delayWin() {
    co_await seconds(1);
    // Death during the wait takes precedence: the state stays LOSE.
    if (pState == P_STATE::DIE) co_return;
    if (GameManager* gm = GameManager::Instance()) gm->gameState = GAMESTATE::WIN;
    pState = P_STATE::WIN;
}

void PlayerManager::onComplete() {
    const std::string a = BodyAnimation();
    if (a == str_OpenWithSword || a == str_OpenWithoutSword) startRoutine(ISShowWin());
}

Routine PlayerManager::ISShowWin() {
    if (GameManager* gm = GameManager::Instance()) gm->ActiveCamEff(2.7f);
    co_await seconds(0.5f);
    // A hero that died in the half second keeps its death pose.
    if (!(BodyAnimation() == str_Lose && pState == P_STATE::DIE)) {
        MapLevelManager* level = MapLevelManager::Instance();
        if (level && level->questType == QUEST_TYPE::SAVE_HOSTAGE)
            PlayAnim(str_Win2, false);
        else
            PlayAnim(str_Win, true);
    }
    // The level hears of the win 2.5 seconds after this routine starts: 0.5 before the pose and 2
    // to show it.
    co_await seconds(2);
    if (MapLevelManager* level = MapLevelManager::Instance()) level->OnWin();
}

void PlayerManager::OnTakeSword(Transform& tr) {
    isTakeSword = true;
    tr.gameObject().setActive(false);
    GameManager* gm = GameManager::Instance();
    DataController* saves = DataController::instance();
    // The default skin remains in test mode, without saved hero data, or when currentHero is
    // outside the list.
    swordSkin = Utils::DEFAULT_SKIN_SWORD;
    if (gm && !gm->isTest && saves && saves->heroData) {
        const auto& infos = saves->heroData->infos;
        if (DataParam::currentHero >= 0 && DataParam::currentHero < static_cast<int>(infos.size())) {
            swordSkin = infos[static_cast<std::size_t>(DataParam::currentHero)].nameSkinSword;
            EngineLog::instance().error(swordSkin);
        }
    }
    Dress(swordSkin);
    SoundManager::PlaySfx(SoundManager::HERO_TAKE_SWORD, 1);
    // Together with OnIdleState, which clears beginMove, this halts the hero where it took the
    // sword.
    isMoveLeft = isMoveRight = false;
    OnIdleState();
    EngineLog::instance().info("pinpull: hero takes the sword");
}

void PlayerManager::TriggerBattleEvent() {
    PlayAnim(str_idle, true);
    if (Rigidbody2D* rig = _rig2D.get()) rig->setVelocity({0, rig->velocity().y});
    if (MapLevelManager* level = MapLevelManager::Instance()) {
        // Set before the hero is moved: while it holds, fixedUpdate returns early and does not
        // steer against battleStep.
        level->triggerBattleEvent = true;
        level->ShowBattleEnemy();
    }
    EngineLog::instance().info("pinpull: battle");
    startRoutine(battleStep());
}

Routine PlayerManager::battleStep() {
    co_await seconds(1);
    // The hero steps aside for the battle: to (-2.5, -0.36) in 0.3 s.
    const Vector3 from = transform().localPosition();
    const Vector3 to{-2.5f, -0.36f, 0};
    for (float t = 0; t < 0.3f;) {
        co_await nextFrame();
        t += Engine::current().time().deltaTime();
        // The cap makes the last step land exactly on the target even when a frame overshoots 0.3
        // seconds. From x 0.5, at t 0.15, k is 0.5 and x is -1.0.
        const float k = std::min(t / 0.3f, 1.0f);
        transform().setLocalPosition(from + (to - from) * k);
    }
    if (Transform* emoji = transform().find("Emoji")) emoji->gameObject().setActive(true);
}

void PlayerManager::OnAttackEnemy(EnemyBase& enemy) {
    // An enemy keeps preparing while the hero stays on its attack line: a dead
    // hero does not rise to strike.
    if (pState == P_STATE::DIE) return;
    // Only remembered here. The enemy dies when the attack animation raises its event, which
    // arrives in Event.
    enBase = &enemy;
    PlayAnim(str_Att, false);
    beginMove = isMoveLeft = isMoveRight = false;
    if (Rigidbody2D* rig = _rig2D.get()) rig->setVelocity({0, 0});
    startRoutine(attackThenIdle());
}

Routine PlayerManager::attackThenIdle() {
    co_await seconds(1);
    // A dead hero stays down.
    if (pState != P_STATE::DIE) OnIdleState();
}

void PlayerManager::Event(const std::string& name) {
    // The animation event carries the same name as the attack animation, so str_Att serves for
    // both.
    if (name != str_Att) return;
    if (EnemyBase* enemy = enBase.get()) enemy->OnDie_();
}

void PlayerManager::ChoosePlayer(int i) {
    SkeletonGraphic* skeleton = saPlayer.get();
    if (!skeleton || (i != 0 && i != 1)) return;
    skeleton->setSkeletonData(i == 0 ? sdaP1 : sdaP2);
    // The tracks belong to the former skeleton data, so they are emptied before idle starts on the
    // new one.
    skeleton->AnimationState().ClearTracks();
    skeleton->AnimationState().SetAnimation(0, str_idle, true);
}

void HeadPlayer::remapReferences(const ObjectRemap& copies) { copies.apply(pPlayer); }

void HeadPlayer::onTriggerEnter2D(Collider2D& other) {
    PlayerManager* hero = pPlayer.get();
    if (!hero || playState() == GAMESTATE::LOSE) return;
    const GameObject& o = other.gameObject();
    // A stone, a loose sword or lava on the head kills. OnPlayerDie itself turns the call away
    // once the game is won.
    if (o.compareTag(Utils::TAG_STONE) || o.name() == "Sword" || o.compareTag(Utils::TAG_LAVA)) hero->OnPlayerDie(true);
}

void Sword::remapReferences(const ObjectRemap& copies) {
    copies.apply(rig2d);
    copies.apply(_hHostage);
    copies.apply(_eEnemy);
}

void Sword::fixedUpdate() {
    // The ground line is taken in the sword's local coordinates as if they
    // were the world's: levels place swords so that both agree.
    const Vector3 p = transform().localPosition();
    // A sword at local y 1.0 looks for ground between -1.35 and -1.6.
    _vStartHitDown = {p.x, p.y - 2.35f, 0};
    _vEndHitDown = {p.x, p.y - 2.6f, 0};
    hitDown = Physics2D::Linecast(xy(_vStartHitDown), xy(_vEndHitDown), lmMapObject);
}

void Sword::onTriggerEnter2D(Collider2D& other) {
    PlayerManager* hero = PlayerManager::Instance();
    if (hero && hero->pState == PlayerManager::P_STATE::DIE) return;
    if (other.gameObject().compareTag(Utils::Tag_BodyPlayer_8) && hero) {
        // Kinematic stops gravity and forces from moving the sword once the hero has it.
        if (Rigidbody2D* rig = rig2d.get()) rig->setBodyType(RigidbodyType2D::Kinematic);
        hero->OnTakeSword(transform());
        return;
    }
    GameObject& o = other.gameObject();
    // The collider may sit on a child, so the parents are searched. A hostage is looked for before
    // an enemy, and a hostage hit ends the handling.
    if (auto* hostage = o.getComponentInParent<HostageManager>(true)) {
        _hHostage = hostage;
        // Once the hero has taken a sword, this no longer harms a hostage.
        if (IsCanKilling() && !(hero && hero->isTakeSword)) hostage->OnDie_(false);
        return;
    }
    if (auto* enemy = o.getComponentInParent<EnemyBase>(true)) {
        _eEnemy = enemy;
        if (IsCanKilling()) enemy->OnDie_();
    }
}

} // namespace zq::minigame
