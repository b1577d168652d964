/*
 * Runs the hostage and the enemies of a level, driven by physics callbacks and skeleton animation
 * events. An enemy casts its sight and attack lines on each physics step, picks a movement or
 * attack clip from the hits, and strikes when that clip raises an event. The outcome is shared
 * through the game manager's gameState, which both sides read and set, while the player and level
 * managers are told of deaths and wins. The managers are looked up at each use and may be null, so
 * the code checks them first.
 */
#include "minigame/play/characters.h"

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
#include "platform/media/particle_system.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

namespace zq::minigame {

namespace {

Vector2 at(const Ref<Transform>& t) {
    if (!t) return {};
    const Vector3 p = t->position();
    return {p.x, p.y};
}

GameManager* play() { return GameManager::Instance(); }
// Without a game manager the state reads as BEGIN, so the tests for WIN and LOSE both fail, and
// setPlayState has no effect.
GAMESTATE playState() { return play() ? play()->gameState : GAMESTATE::BEGIN; }
void setPlayState(GAMESTATE s) {
    if (GameManager* gm = play()) gm->gameState = s;
}

std::string bodyOf(const Ref<SkeletonGraphic>& s) {
    SkeletonGraphic* skeleton = s.get();
    if (!skeleton) return {};
    auto entry = skeleton->AnimationState().GetCurrent(0);
    return entry ? entry->animation : std::string();
}

void setBody(const Ref<SkeletonGraphic>& s, const std::string& anim, bool loop) {
    if (SkeletonGraphic* skeleton = s.get()) skeleton->AnimationState().SetAnimation(0, anim, loop);
}

void choose(const Ref<SkeletonGraphic>& s, const std::shared_ptr<SkeletonData>& data) {
    if (SkeletonGraphic* skeleton = s.get()) {
        skeleton->setSkeletonData(data);
        // EnemyBase::PlayAnim skips a clip whose name is already on track 0, so an "idle" left
        // over from the old data could keep the new skeleton's idle from starting.
        skeleton->AnimationState().ClearTracks();
    }
}

// Sets the skeleton's x scale to +1 or -1.
void face(const Ref<SkeletonGraphic>& s, float sign) {
    if (SkeletonGraphic* skeleton = s.get()) {
        Vector3 scale = skeleton->transform().localScale();
        scale.x = sign;
        skeleton->transform().setLocalScale(scale);
    }
}

} // namespace

void CharsBase::remapReferences(const ObjectRemap& copies) {
    copies.apply(skull);
    copies.apply(saPlayer);
}

// An index other than 0 or 1 keeps the current skeleton and clip.
void CharsBase::ChoosePlayer(int i) {
    if (i != 0 && i != 1) return;
    choose(saPlayer, i == 0 ? sdaP1 : sdaP2);
    PlayAnim(str_idle, true);
}

// Unlike EnemyBase::PlayAnim this restarts a clip that is already playing.
void CharsBase::PlayAnim(const std::string& anim, bool isLoop) { setBody(saPlayer, anim, isLoop); }

std::string CharsBase::BodyAnimation() const { return bodyOf(saPlayer); }

// A win already recorded protects the hostage: then only the detection flag and the sound take
// effect. Callers must read _charStage afterwards to learn whether the death took place, as
// EnemyBase::Strike does.
void CharsBase::OnDie_(bool effect) {
    isContinueDetect = false;
    if (_charType == CHAR_TYPE::HOSTAGE && playState() != GAMESTATE::WIN) {
        _charStage = CHAR_STATE::DIE;
        setPlayState(GAMESTATE::LOSE);
        PlayAnim(str_Lose, false);
        if (PlayerManager* hero = PlayerManager::Instance()) hero->OnPlayerDie(effect);
        if (MapLevelManager* level = MapLevelManager::Instance()) level->OnLose();
        EngineLog::instance().info("pinpull: hostage dies");
    }
    SoundManager::PlaySfx(SoundManager::PRINECESS_DIE, 1);
}

void HostageManager::remapReferences(const ObjectRemap& copies) {
    CharsBase::remapReferences(copies);
    copies.apply(pheart);
    copies.apply(bloodeffect);
}

void HostageManager::start() {
    startRoutine(appear());
    // This handler carries the rescue on: saved() starts str_Win, and its end brings onComplete to
    // the looping str_Win2.
    if (SkeletonGraphic* skeleton = saPlayer.get())
        skeleton->AnimationState().Complete = [self = Ref<HostageManager>(this)](TrackEntry&) {
            // The skeleton may outlive this component.
            if (HostageManager* me = self.get()) me->onComplete();
        };
    if (PlayerManager::Instance())
        faceHero();
    else if (GameManager* gm = play())
        gm->gTargetFollow = &gameObject();
}

Routine HostageManager::appear() {
    co_await seconds(0.5f);
    SoundManager::PlaySfx(SoundManager::PRINCESS_APEAR, 1);
}

void HostageManager::faceHero() {
    PlayerManager* hero = PlayerManager::Instance();
    if (!hero) return;
    // The hostage looks right at x scale +1, the reverse of the enemies. With the hostage at x 3
    // and the hero at x 1 the scale becomes -1, so she looks left.
    face(saPlayer, transform().position().x > hero->transform().position().x ? -1.0f : 1.0f);
}

// The win flag lets the rescue start once, however often the hero's collider enters the trigger.
void HostageManager::PlayWin() {
    if (win) return;
    startRoutine(saved());
    win = true;
    faceHero();
}

Routine HostageManager::saved() {
    co_await seconds(0.3f);
    GameObject* hearts = pheart.get();
    // Hearts that are already showing mean the celebration has run, so neither clip nor sound is
    // repeated. A hostage without a hearts object still gets both.
    if (hearts && hearts->activeSelf()) co_return;
    if (hearts) hearts->setActive(true);
    PlayAnim(str_Win, false);
    SoundManager::PlaySfx(SoundManager::PRINCESS_APEAR, 1);
}

void HostageManager::onComplete() {
    // Completion is reported for other clips too, so only the end of str_Win counts. Once str_Win2
    // is on the track, its own loops fail this test and OnWin is not called from here again.
    if (BodyAnimation() != str_Win) return;
    PlayAnim(str_Win2, true);
    if (PlayerManager* hero = PlayerManager::Instance()) hero->OnWin(true);
}

// Shows the death only; unlike OnDie_ it changes neither _charStage nor the game state.
void HostageManager::PlayDie() {
    PlayAnim(str_Lose, false);
    if (GameObject* s = skull.get()) s->setActive(true);
    if (GameObject* b = bloodeffect.get()) b->setActive(true);
    SoundManager::PlaySfx(SoundManager::PRINECESS_DIE, 1);
    EngineLog::instance().info("pinpull: hostage dies");
}

void HostageManager::onTriggerEnter2D(Collider2D& other) {
    GameObject& o = other.gameObject();
    PlayerManager* hero = PlayerManager::Instance();
    if (o.compareTag(Utils::Tag_BodyPlayer_8)) {
        if (playState() == GAMESTATE::LOSE) return;
        setPlayState(GAMESTATE::WIN);
        // OnWin must bear repeated calls: it runs here on each touch while the level is not lost,
        // and again from onComplete when the win clip ends.
        if (hero) hero->OnWin(true);
        PlayWin();
        EngineLog::instance().info("pinpull: hostage saved");
        return;
    }
    const bool hazard = o.compareTag(Utils::TAG_LAVA) || o.compareTag(Utils::Tag_TrapOther_15) ||
                        o.name() == "arrow" || o.compareTag(Utils::TAG_GAS);
    // Requiring a living hero also keeps a second hazard from replaying the death once the hero is
    // down. A hazard that does count takes the hero along with the hostage.
    if (!hazard || !hero || !hero->Alive() || playState() == GAMESTATE::WIN) return;
    hero->OnPlayerDie(false);
    PlayDie();
    if (o.compareTag(Utils::Tag_Arrow_16)) o.setActive(false);
}

// A Ref member added to this class belongs here too, or a copied enemy would go on pointing at the
// original's parts.
void EnemyBase::remapReferences(const ObjectRemap& copies) {
    copies.apply(saPlayer);
    copies.apply(rig);
    for (Ref<Transform>* t : {&center, &left, &right, &ground, &leftAttack, &rightAttack}) copies.apply(*t);
    for (Ref<GameObject>* g : {&body, &head, &skull, &target}) copies.apply(*g);
    copies.apply(pBlood);
}

void EnemyBase::start() {
    // Enrolling here is what lets OnDie_ recognise the last enemy of a KILL level by the empty
    // list.
    if (MapLevelManager* level = MapLevelManager::Instance()) level->AddEnemy(*this);
    if (SkeletonGraphic* skeleton = saPlayer.get())
        skeleton->AnimationState().AddEventHandler([self = Ref<EnemyBase>(this)](TrackEntry&, std::string_view name) {
            // The skeleton may outlive this component.
            if (EnemyBase* me = self.get()) me->Event(std::string(name));
        });
}

void EnemyBase::ChoosePlayer(int i) {
    if (i != 0 && i != 1) return;
    choose(saPlayer, i == 0 ? sdaP1 : sdaP2);
    PlayAnim(str_idle, true);
}

void EnemyBase::PlayAnim(const std::string& anim, bool isLoop) {
    // fixedUpdate asks for the same clip step after step while a target is in sight. Restarting it
    // each time would hold the attack at its first frames and its strike event would not come.
    if (BodyAnimation() != anim) setBody(saPlayer, anim, isLoop);
}

std::string EnemyBase::BodyAnimation() const { return bodyOf(saPlayer); }

// Enemies look left at x scale +1, so a negative scale means right. Without a skeleton the answer
// is left.
bool EnemyBase::FacingRight() const { return saPlayer && saPlayer->transform().localScale().x < 0; }

void EnemyBase::HitDownMapObject() {
    hitDown = Physics2D::OverlapCircle(at(ground), 0.05f, lmMapObject) != nullptr;
}

void EnemyBase::fixedUpdate() {
    if (_charStage != CHAR_STATE::PLAYING) return;
    HitDownMapObject();
    // An enemy in the air neither looks nor attacks; the line results of its last grounded step
    // stay in place.
    if (!hitDown) return;
    vStart = at(center);
    vEnd = at(left);
    hit2D = Physics2D::Linecast(vStart, vEnd, lmColl);
    vStartForward = at(center);
    vEndForward = at(right);
    hit2D_1 = Physics2D::Linecast(vStartForward, vEndForward, lmColl);
    // attackSeen_ still holds the previous step's result here. An enemy whose attack line hit
    // something then does not get a new order to move, which would undo the stop made in
    // OnPrepareAttack.
    if (!attackSeen_) {
        watch(hit2D, false);
        watch(hit2D_1, true);
    }
    _vStart = at(center);
    _vEnd = at(FacingRight() ? rightAttack : leftAttack);
    hitPlayer = Physics2D::Linecast(_vStart, _vEnd, lmPlayer);
    attackSeen_ = static_cast<bool>(hitPlayer);
    if (hitPlayer) OnPrepareAttack();
}

void EnemyBase::watch(const RaycastHit2D& line, bool rightLine) {
    if (!line) return;
    GameObject& o = line.collider->gameObject();
    // These objects end the check before anything changes, so the target and flag from earlier
    // hits remain. Any other obstacle clears the flag below.
    if (o.compareTag(Utils::TAG_STICKBARRIE) || o.compareTag(Utils::Tag_Chan_10)) return;
    bool alive = false;
    if (o.name() == HostageManager::kName) {
        // The named collider may sit on a child of the object that carries the manager, hence the
        // search through the parents.
        auto* hostage = o.getComponentInParent<HostageManager>(true);
        alive = hostage && hostage->_charStage != CHAR_STATE::DIE;
    } else if (o.compareTag(Utils::Tag_BodyPlayer_8)) {
        PlayerManager* hero = PlayerManager::Instance();
        alive = hero && hero->pState != PlayerManager::P_STATE::DIE;
    } else {
        _isCanMoveToTarget = false;
        return;
    }
    _isCanMoveToTarget = alive;
    // The target is recorded even when it is dead; only a living one leads to movement.
    target = &o;
    if (!alive) return;
    if (rightLine) EngineLog::instance().error("move");
    OnMoveToTarget();
}

void EnemyBase::OnMoveToTarget() {
    switch (enemyType) {
    case ENEMY_TYPE::MONSTER: PlayAnim(str_Run, true); break;
    case ENEMY_TYPE::RANGE: PlayAnim(str_Att, false); break;
    case ENEMY_TYPE::MELEE:
        // The vertical speed is kept so that falling goes on undisturbed. The direction comes from
        // the facing before the turn below: an enemy at x 2 looking left with its target at x 5
        // gets scale -1 now and moves right from the next order on.
        if (Rigidbody2D* body = rig.get()) body->setVelocity({(FacingRight() ? 1.0f : -1.0f) * moveSpeed, body->velocity().y});
        PlayAnim(str_Run, true);
        break;
    }
    if (GameObject* t = target.get()) {
        face(saPlayer, transform().position().x > t->transform().position().x ? 1.0f : -1.0f);
    }
}

void EnemyBase::OnPrepareAttack() {
    if (Rigidbody2D* body = rig.get()) body->setVelocity({0, 0});
    PlayerManager* hero = PlayerManager::Instance();
    const bool sword = hero && hero->isTakeSword;
    if (enemyType == ENEMY_TYPE::RANGE) {
        if (sword) PlayAnim(str_Att, false);
        return;
    }
    // fixedUpdate calls this only with a hit, so the check matters to other callers.
    if (!hitPlayer) {
        PlayAnim(str_idle, true);
        return;
    }
    if (!sword) {
        PlayAnim(str_Att, false);
        return;
    }
    hero->OnAttackEnemy(*this);
    // Leaving the attack clip also cancels the enemy's own blow, since Event strikes only while
    // str_Att is on track 0.
    PlayAnim(str_idle, true);
}

void EnemyMelee::OnPrepareAttack() {
    EngineLog::instance().info("Pre attack");
    EnemyBase::OnPrepareAttack();
}

void EnemyBase::Event(const std::string& /*name*/) {
    // The event's name plays no part: any event raised during the attack clip is a strike, so a
    // clip with two events strikes twice.
    if (BodyAnimation() == str_Att) Strike();
}

void EnemyBase::Strike() {
    // This is the hit from the latest fixedUpdate, not a fresh cast, so a victim who left the
    // attack line before that step is spared.
    if (hitPlayer) {
        GameObject& o = hitPlayer.collider->gameObject();
        if (enemyType == ENEMY_TYPE::MELEE) {
            if (o.compareTag(Utils::Tag_BodyPlayer_8)) {
                if (PlayerManager* hero = PlayerManager::Instance()) {
                    hero->OnPlayerDie(true);
                    // After a win the death refuses: the strike then changes nothing.
                    if (hero->pState == PlayerManager::P_STATE::DIE) {
                        setPlayState(GAMESTATE::LOSE);
                        EngineLog::instance().error("chem chet player");
                    }
                }
            } else if (o.name() == HostageManager::kName) {
                if (auto* hostage = o.getComponentInParent<HostageManager>(true)) {
                    hostage->OnDie_(true);
                    // OnDie_ refuses after a win, so the state turns to LOSE only if the hostage
                    // really died.
                    if (hostage->_charStage == CHAR_STATE::DIE) setPlayState(GAMESTATE::LOSE);
                }
            }
        }
        SoundManager::PlaySfx(SoundManager::MELEE_ATTACK, 1);
    }
    if (enemyType != ENEMY_TYPE::RANGE) return;
    ObjectPoolerManager* pools = ObjectPoolerManager::Instance();
    ObjectPooler* arrows = pools ? pools->arrowPooler.get() : nullptr;
    if (!arrows) {
        EngineLog::instance().warning("pinpull: " + gameObject().name() + " has no arrow pool to shoot from");
        return;
    }
    GameObject& arrow = arrows->GetPooledObject();
    // Pooled arrows come round again, so the component is added on the first shot only.
    if (!arrow.getComponent<PooledArrow>()) arrow.addComponent<PooledArrow>();
    const bool rightSide = FacingRight();
    const Vector2 from = at(rightSide ? rightAttack : leftAttack);
    // Placed before activation, so that the arrow does not show up or collide where its last
    // flight ended.
    arrow.transform().setPosition({from.x, from.y, 0});
    const Vector3 s = arrow.transform().localScale();
    // Taking over the skeleton's x scale turns the arrow the way the enemy faces. The fallback of
    // 1 agrees with FacingRight, which says left without a skeleton, and so with the speed of -4
    // below.
    arrow.transform().setLocalScale({saPlayer ? saPlayer->transform().localScale().x : 1, s.y, 0});
    arrow.setActive(true);
    if (auto* body = arrow.getComponent<Rigidbody2D>()) body->setVelocity({rightSide ? 4.0f : -4.0f, 0});
    SoundManager::PlaySfx(SoundManager::MELEE_ATTACK, 1);
}

void EnemyBase::OnDie_() {
    // Body and head triggers can both report a death; this check keeps the kill count, the effects
    // and the removal from the level to one each.
    if (_charStage == CHAR_STATE::DIE) return;
    PlayAnim(str_Lose, false);
    _charStage = CHAR_STATE::DIE;
    if (Rigidbody2D* body = rig.get()) {
        body->setVelocity({0, 0});
        body->setConstraints(kFreezePositionX);
        transform().setRotation(Quaternion::identity());
        // This last setting is the one that stays: the body is held upright but its position is
        // free, so it can still fall.
        body->setConstraints(kFreezeRotation);
    }
    // Here body is the GameObject member again; inside the block above, a local of the same name
    // hid it.
    if (GameObject* b = body.get()) b->setActive(false);
    if (GameObject* h = head.get()) h->setActive(false);
    if (ParticleSystem* blood = pBlood.get()) blood->Play();
    if (GameObject* s = skull.get()) s->setActive(true);
    if (GameManager* gm = play()) gm->enemyKill += 1;
    MapLevelManager* level = MapLevelManager::Instance();
    if (level) level->RemoveEnemy(*this);
    SoundManager::PlaySfx(SoundManager::ENEMY_DIE, 1);
    EngineLog::instance().info("pinpull: enemy dies " + gameObject().name());
    // Tested after RemoveEnemy, so the last enemy's death finds the list empty and wins a KILL
    // level.
    if (level && level->questType == QUEST_TYPE::KILL && level->lstAllEnemies.empty())
        if (PlayerManager* hero = PlayerManager::Instance()) hero->OnWin(false);
}

void EnemyBase::onTriggerEnter2D(Collider2D& other) {
    if (_charStage != CHAR_STATE::PLAYING) return;
    GameObject& o = other.gameObject();
    const bool lava = o.compareTag(Utils::TAG_LAVA);
    const bool arrow = o.compareTag(Utils::Tag_Arrow_16);
    if (!lava && !arrow && !o.compareTag(Utils::Tag_TrapOther_15) && !o.compareTag(Utils::TAG_GAS)) return;
    OnDie_();
    if (lava)
        if (ObjectPoolerManager* pools = ObjectPoolerManager::Instance())
            if (ObjectPooler* fx = pools->effectDestroyPooler.get()) {
                GameObject& puff = fx->GetPooledObject();
                puff.transform().setPosition(transform().position());
                // Activated after being placed, so the effect starts where the enemy died and not
                // at its previous spot.
                puff.setActive(true);
            }
    // Hiding the arrow instead of destroying it leaves it available for a later shot.
    if (arrow) o.setActive(false);
}

void PooledArrow::onBecameInvisible() { gameObject().setActive(false); }

void HeadEnemy::remapReferences(const ObjectRemap& copies) { copies.apply(enemyBase); }

void HeadEnemy::onTriggerEnter2D(Collider2D& other) {
    const GameObject& o = other.gameObject();
    // Lava, gas, traps and arrows are left to the enemy's own trigger. Several objects landing
    // together still kill once, because OnDie_ ignores an enemy that is already dead.
    if (o.compareTag(Utils::TAG_STONE) || o.compareTag(Utils::TAG_CHEST) || o.compareTag(Utils::TAG_SWORD))
        if (EnemyBase* enemy = enemyBase.get()) enemy->OnDie_();
}

} // namespace zq::minigame
