#pragma once
#include "core/common/component_instance.h"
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
class Rigidbody2D;
class SkeletonData;
class SkeletonGraphic;
class Transform;
} // namespace zq

namespace zq::minigame {

class EnemyBase;
class HostageManager;

// The hero: stands while key pins hold it, then walks the way it faces,
// stops at pins, jumps stones and blocks, turns at markers, takes the sword,
// and ends the level with its win pose or its death.
class PlayerManager final : public Component, public ComponentInstance<PlayerManager>, public Contact2DHandler {
public:
    enum class P_STATE : int { PLAYING = 0, DIE = 1, WIN = 2, RUNNING = 3 };
    static constexpr float timeConst = 2.0f;

    const char* typeName() const override { return "PlayerManager"; }
    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void remapReferences(const ObjectRemap& copies) override;
    void onTriggerEnter2D(Collider2D& other) override;

    P_STATE pState = P_STATE::PLAYING;
    Ref<SkeletonGraphic> saPlayer;
    std::string str_idle = "idle", str_Move = "move", str_MoveWithSword = "move_sword", str_Att = "attack",
                str_Win = "win", str_Win2 = "win2", str_Lose = "lose", str_OpenWithoutSword = "open",
                str_OpenWithSword = "open_sword", str_Blink = "blink";
    Ref<Rigidbody2D> _rig2D;
    float moveSpeed = 1;
    std::int32_t lmColl = 0;
    std::int32_t lmMapObject = 0;
    Ref<Transform> body, ground, leftCheckStick, rightCheckStick, leftJump, rightJump;
    RaycastHit2D hit2D, hitDown, hitForward;
    Vector3 vStart{}, vEnd{}, _vStart{}, _vEnd{};
    Vector2 checkJumpStart{}, checkJumpEnd{};
    bool beginMove = false;
    bool isMoveLeft = false;
    bool isMoveRight = false;
    Vector2 movement{};
    bool isJump = false;
    bool isTakeSword = false;
    Ref<EnemyBase> enBase;
    bool win = false;
    float timeBlink = 0;
    Ref<GameObject> effectDie, skull;
    std::shared_ptr<SkeletonData> sdaP1, sdaP2;
    bool isReadOnly = true;
    // The skin the sword would dress the hero in (the stand-in has no skins
    // to dress: the name is what would be applied).
    std::string swordSkin;

    // The body animation playing on track 0, or "".
    std::string BodyAnimation() const;
    bool FacingRight() const;
    void PlayAnim(const std::string& anim_, bool isLoop);
    void OnIdleState();
    void HeroBlink();
    void HeroJump();
    void OnPlayerDie(bool effect);
    void OnWin(bool playcollect);
    void OnTakeSword(Transform& tr);
    void TriggerBattleEvent();
    // An enemy met the hero carrying the sword: the hero strikes first.
    void OnAttackEnemy(EnemyBase& enemy);
    // A named event of the body animation: the attack clip's lands the blow.
    void Event(const std::string& name);
    void ChoosePlayer(int i);
    // Dresses the skeleton in a new skin "new-skin" made of the data's skin of
    // that name, back in its setup pose; false, nothing changed, without one.
    bool Dress(const std::string& skinName);
    bool IsCanMove() const { return true; }
    void MoveLeft();
    void MoveRight();
    bool Alive() const { return pState == P_STATE::PLAYING || pState == P_STATE::RUNNING; }

private:
    bool endPose() const;
    void walk(float direction);
    void PrepareRotate();
    Routine delayMove();
    Routine delayWin();
    Routine delayLose();
    Routine ISShowWin();
    Routine battleStep();
    Routine attackThenIdle();
    void onComplete();
};

// The hero's head: stone, the sword or lava falling on it kills the hero.
class HeadPlayer final : public Component, public Contact2DHandler {
public:
    const char* typeName() const override { return "HeadPlayer"; }
    void remapReferences(const ObjectRemap& copies) override;
    void onTriggerEnter2D(Collider2D& other) override;
    Ref<PlayerManager> pPlayer;
};

// The loose sword: the hero takes it; falling, it kills what it lands on.
class Sword final : public Component, public Contact2DHandler {
public:
    const char* typeName() const override { return "Sword"; }
    void fixedUpdate() override;
    void remapReferences(const ObjectRemap& copies) override;
    void onTriggerEnter2D(Collider2D& other) override;

    std::int32_t lmMapObject = 0;
    Ref<Rigidbody2D> rig2d;
    RaycastHit2D hitDown;
    Vector3 _vStartHitDown{}, _vEndHitDown{};
    Ref<HostageManager> _hHostage;
    Ref<EnemyBase> _eEnemy;

    bool IsCanKilling() const { return !hitDown; }
};

// Marks a direction marker (a "ChangeDir" trigger; its x scale is the way on).
class ChangeDirController final : public Component {
public:
    const char* typeName() const override { return "ChangeDirController"; }
};

} // namespace zq::minigame
