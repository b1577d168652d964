/*
 * Holds what one level needs while it is played: its key pins and enemies, the battle around its
 * chest, and the single win or loss. In a battle level the chest's touch sets triggerBattleEvent,
 * ShowBattleEnemy swaps the chest for the enemy under fog, and the battle's end event brings the
 * chest back and lets it open. A result goes to GameManager's panel standalone and to the host
 * over the event bus otherwise. The battle routines check for a loss between their waits, since
 * play goes on meanwhile.
 */
#include "minigame/play/map_level_manager.h"

#include "core/events/zq_event_mgr.h"
#include "minigame/play/characters.h"
#include "minigame/play/game_manager.h"
#include "minigame/play/stick_barrier.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/skeleton_graphic.h"

#include <algorithm>
#include <functional>

namespace zq::minigame {

namespace {

// Without a GameManager nothing counts as lost, and the routines run on.
bool lost() {
    GameManager* gm = GameManager::Instance();
    return gm && gm->gameState == GAMESTATE::LOSE;
}

} // namespace

void MapLevelManager::awake() {
    SetInstance(this);
    battleEndHandler_ = EventNoneHandler::of(this, &MapLevelManager::BattleEndHandler);
    ZqEventMgr::Instance().Register(PlayEvents::DUNGEON_BATTLE_END, battleEndHandler_);
    // Locks the chest before the hero can touch it; DoShowChest unlocks it after the battle.
    if (hasBattleEvent) canOpenChest = false;
}

void MapLevelManager::onDestroy() {
    if (ZqEventMgr* bus = ZqEventMgr::TryInstance()) bus->Unregister(PlayEvents::DUNGEON_BATTLE_END, battleEndHandler_);
}

void MapLevelManager::remapReferences(const ObjectRemap& copies) {
    for (auto& pin : lstAllStick) copies.apply(pin);
    for (auto& enemy : lstAllEnemies) copies.apply(enemy);
}

void MapLevelManager::start() {
    GameManager* gm = GameManager::Instance();
    if (!gm) return;
    // A test level is not made or handed over by a load, so it does the binding itself.
    if (gm->isTest) {
        gm->gameState = GAMESTATE::PLAYING;
        gm->mapLevel = this;
        if (!lstAllStick.empty()) gm->playerMove = true;
    }
    gm->OnInitQuestText(static_cast<int>(questType));
}

void MapLevelManager::RemoveKeyPin(const StickBarrier& pin) {
    std::erase_if(lstAllStick, [&](const Ref<StickBarrier>& r) { return r.get() == &pin; });
}

void MapLevelManager::AddEnemy(EnemyBase& enemy) {
    if (std::none_of(lstAllEnemies.begin(), lstAllEnemies.end(),
                     [&](const Ref<EnemyBase>& r) { return r.get() == &enemy; }))
        lstAllEnemies.emplace_back(&enemy);
}

bool MapLevelManager::RemoveEnemy(const EnemyBase& enemy) {
    // True only when the enemy was still listed, so a second removal of the same one reports
    // false.
    return std::erase_if(lstAllEnemies, [&](const Ref<EnemyBase>& r) { return r.get() == &enemy; }) > 0;
}

void MapLevelManager::GatherKeyPins() {
    // Gathering happens once, so pins removed later do not come back.
    if (loadListStick) return;
    // Tree order: the root's own pins, then each child's subtree in sibling order.
    std::function<void(const Transform&)> visit = [&](const Transform& t) {
        for (StickBarrier* pin : t.gameObject().getComponents<StickBarrier>()) {
            const bool listed = std::any_of(lstAllStick.begin(), lstAllStick.end(),
                                            [&](const Ref<StickBarrier>& r) { return r.get() == pin; });
            // Pins listed beforehand keep their places: with A listed and the tree holding the key
            // pins B and A, the list becomes A, B.
            if (pin->key && !listed) lstAllStick.emplace_back(pin);
        }
        for (std::size_t i = 0; i < t.childCount(); ++i) visit(t.getChild(i));
    };
    visit(transform());
    loadListStick = true;
    EngineLog::instance().error("chay vao day");
}

void MapLevelManager::OnWin() { Decide(true); }
void MapLevelManager::OnLose() { Decide(false); }

void MapLevelManager::Decide(bool isWin) {
    // The first decision stands: a loss that comes after a win is dropped, and the reverse.
    if (hasResult) return;
    hasResult = true;
    EngineLog::instance().info(std::string("pinpull: result ") + (isWin ? "win" : "lose"));
    if (GameManager::runWithStandAlone()) {
        // The routine is started on the GameManager, not on this level.
        if (GameManager* gm = GameManager::Instance()) gm->startRoutine(gm->IEWaitToShowWinLose(isWin));
        return;
    }
    startRoutine(DoResult(isWin));
}

Routine MapLevelManager::DoResult(bool isWin) {
    co_await seconds(1);
    // A won battle level sends nothing; a lost one still sends 0.
    if (hasBattleEvent && isWin) co_return;
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_GAME_OVER, static_cast<std::int32_t>(isWin ? 1 : 0));
}

GameObject* MapLevelManager::Child(std::string_view path) const {
    Transform* t = transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

void MapLevelManager::ShowBattleEnemy() { startRoutine(DoShowBattleEnemy()); }

Routine MapLevelManager::DoShowBattleEnemy() {
    if (lost()) co_return;
    co_await seconds(1);
    if (lost()) co_return;
    GameObject* chest = Child(kChestPath);
    GameObject* enemy = Child(kBattleEnemyPath);
    GameObject* fog = Child(kFogPath);
    if (!chest || !enemy || !fog) {
        // The authoring tool refuses such a level; one made by hand stops here.
        EngineLog::instance().error("pinpull: battle level " + gameObject().name() + " lacks " +
                                    std::string(!chest ? kChestPath : !enemy ? kBattleEnemyPath : kFogPath));
        co_return;
    }
    // Both are placed before they are switched on. A chest at (2, 1) puts the enemy at (2, 0.85).
    const Vector3 at = chest->transform().position();
    enemy->transform().setPosition({at.x, at.y - 0.15f, 0});
    fog->transform().setPosition(at);
    chest->setActive(false);
    fog->setActive(true);
    co_await seconds(0.5f);
    if (lost()) co_return;
    // The enemy appears 1.5 seconds after the start, with the fog still on, which goes 1.3 seconds
    // later.
    enemy->setActive(true);
    ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_TRIGGER_BATTLE);
    if (GameManager* gm = GameManager::Instance()) gm->ActiveCamEff(4);
    co_await seconds(1.3f);
    if (!lost()) fog->setActive(false);
}

void MapLevelManager::BattleEndHandler() {
    // A battle end is ignored unless the chest has started a battle in this level.
    if (triggerBattleEvent) startRoutine(DoShowChest());
}

Routine MapLevelManager::DoShowChest() {
    if (lost()) co_return;
    co_await seconds(0.5f);
    if (lost()) co_return;
    GameObject* chest = Child(kChestPath);
    GameObject* enemy = Child(kBattleEnemyPath);
    if (!enemy) co_return;
    if (Transform* skin = enemy->transform().find("SkeletonAnimation"))
        if (auto* skeleton = skin->gameObject().getComponent<SkeletonGraphic>())
            skeleton->AnimationState().SetAnimation(0, "die", false);
    co_await seconds(1);
    if (!lost()) {
        enemy->setActive(false);
        if (chest) chest->setActive(true);
        // Both flags change together: the hero's next touch in Chest::onTriggerEnter2D then takes
        // the opening branch instead of starting another battle.
        triggerBattleEvent = false;
        canOpenChest = true;
    }
    co_await seconds(0.5f);
    // Reached after a loss during the wait before the chest's return as well, so the zone goes in
    // either case.
    if (GameObject* zone = Child(kBattleZonePath)) zone->setActive(false);
}

} // namespace zq::minigame
