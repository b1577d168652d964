#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/physics2d/contact_2d_handler.h"
#include "platform/physics2d/physics_2d.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zq {
class GameObject;
class ParticleSystem;
class Rigidbody2D;
class SkeletonData;
class SkeletonGraphic;
class Transform;
} // namespace zq

namespace zq::minigame {

// What the hostage and the enemies share: a skeleton whose track 0 is the body.
class CharsBase : public Component {
public:
    enum class CHAR_TYPE : int { ENEMY = 0, HOSTAGE = 1 };
    enum class CHAR_STATE : int { PLAYING = 0, DIE = 1, WIN = 2, RUNNING = 3 };

    void remapReferences(const ObjectRemap& copies) override;

    Ref<GameObject> skull;
    CHAR_STATE _charStage = CHAR_STATE::PLAYING;
    CHAR_TYPE _charType = CHAR_TYPE::HOSTAGE;
    std::shared_ptr<SkeletonData> sdaP1, sdaP2;
    Ref<SkeletonGraphic> saPlayer;
    std::string str_idle = "idle", str_Win = "win", str_Win2 = "win2", str_Lose = "lose", strAtt = "attack";
    bool isReadOnly = true;
    bool isContinueDetect = true;

    void ChoosePlayer(int i);
    void PlayAnim(const std::string& anim, bool isLoop);
    // The body animation on track 0, or "".
    std::string BodyAnimation() const;
    void OnDie_(bool effect);

protected:
    CharsBase() = default;
    CharsBase(const CharsBase&) = default;
};

// The hostage ("Hostage_Female"): saved by the hero's touch, killed by hazards.
class HostageManager final : public CharsBase, public Contact2DHandler {
public:
    static constexpr const char* kName = "Hostage_Female";
    const char* typeName() const override { return "HostageManager"; }
    void start() override;
    void remapReferences(const ObjectRemap& copies) override;
    void onTriggerEnter2D(Collider2D& other) override;

    Ref<GameObject> pheart;
    Ref<GameObject> bloodeffect;
    bool win = false;
    bool isMeetPlayer = false;

    void PlayWin();
    void PlayDie();

private:
    void faceHero();
    void onComplete();
    Routine appear();
    Routine saved();
};

// An enemy: watches two sight lines and an attack line, goes for the hero or
// the hostage, strikes or shoots, and dies in hazards or by the sword.
class EnemyBase : public Component, public Contact2DHandler {
public:
    enum class ENEMY_TYPE : int { MELEE = 0, RANGE = 1, MONSTER = 2 };
    using CHAR_STATE = CharsBase::CHAR_STATE;

    const char* typeName() const override { return "EnemyBase"; }
    void start() override;
    void fixedUpdate() override;
    void remapReferences(const ObjectRemap& copies) override;
    void onTriggerEnter2D(Collider2D& other) override;

    ENEMY_TYPE enemyType = ENEMY_TYPE::MELEE;
    CHAR_STATE _charStage = CHAR_STATE::PLAYING;
    Ref<SkeletonGraphic> saPlayer;
    std::shared_ptr<SkeletonData> sdaP1, sdaP2;
    std::string str_idle = "idle", str_Run = "run", str_Att = "attack", str_Lose = "lose", str_Win = "win";
    float moveSpeed = 1;
    Ref<Rigidbody2D> rig;
    std::int32_t lmColl = 0, lmPlayer = 0, lmMapObject = 0;
    Ref<Transform> center, left, right, ground, leftAttack, rightAttack;
    Ref<GameObject> body, head, skull;
    Ref<ParticleSystem> pBlood;
    RaycastHit2D hit2D, hit2D_1, hitPlayer;
    bool hitDown = false;
    Vector2 vStart{}, vEnd{}, vStartForward{}, vEndForward{}, _vStart{}, _vEnd{}, _vStartHitDown{}, _vEndHitDown{};
    Ref<GameObject> target;
    bool _isCanMoveToTarget = false;

    void ChoosePlayer(int i);
    void PlayAnim(const std::string& anim, bool isLoop);
    std::string BodyAnimation() const;
    bool FacingRight() const;
    void HitDownMapObject();
    virtual void OnMoveToTarget();
    virtual void OnPrepareAttack();
    virtual void OnDie_();
    // A named event of the body animation (the attack clip's strike).
    void Event(const std::string& name);

protected:
    void watch(const RaycastHit2D& line, bool rightLine);
    void Strike();
    bool attackSeen_ = false;
};

class EnemyMelee final : public EnemyBase {
public:
    EnemyMelee() { enemyType = ENEMY_TYPE::MELEE; }
    const char* typeName() const override { return "EnemyMelee"; }
    void OnPrepareAttack() override;
};

class EnemyRange final : public EnemyBase {
public:
    EnemyRange() { enemyType = ENEMY_TYPE::RANGE; }
    const char* typeName() const override { return "EnemyRange"; }
};

class EnemyMonster final : public EnemyBase {
public:
    EnemyMonster() { enemyType = ENEMY_TYPE::MONSTER; }
    const char* typeName() const override { return "EnemyMonster"; }
};

// Put on each pooled arrow: an arrow whose renderer leaves every view goes
// back to its pool (hidden), so the pool grows only with the arrows in play.
class PooledArrow final : public Component {
public:
    const char* typeName() const override { return "PooledArrow"; }
    void onBecameInvisible() override;
};

// An enemy's head: stone, a chest or the sword on it kills the enemy.
class HeadEnemy final : public Component, public Contact2DHandler {
public:
    const char* typeName() const override { return "HeadEnemy"; }
    void remapReferences(const ObjectRemap& copies) override;
    void onTriggerEnter2D(Collider2D& other) override;
    Ref<EnemyBase> enemyBase;
};

} // namespace zq::minigame
