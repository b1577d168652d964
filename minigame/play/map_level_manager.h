#pragma once
#include "core/common/component_instance.h"
#include "core/events/zq_event_handlers.h"
#include "minigame/play/play_types.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

#include <string_view>
#include <vector>

namespace zq {
class GameObject;
}

namespace zq::minigame {

class EnemyBase;
class StickBarrier;

// A level's root: its quest, the key pins that hold the hero back, the one
// decision of its result and its report (the standalone panel, or 9101 to the
// host), and the battle event (an enemy comes out at the chest, the host
// fights its battle, the chest comes back).
class MapLevelManager final : public Component, public ComponentInstance<MapLevelManager> {
public:
    static constexpr std::string_view kChestPath = "AllContent/Diamonds/Chest";
    static constexpr std::string_view kBattleEnemyPath = "AllContent/Diamonds/Enemy";
    static constexpr std::string_view kFogPath = "AllContent/Diamonds/Open_gebulin";
    static constexpr std::string_view kBattleZonePath = "AllContent/Lava/BattleEvent";

    const char* typeName() const override { return "MapLevelManager"; }
    void awake() override;
    void start() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

    QUEST_TYPE questType = QUEST_TYPE::NONE;
    bool hasBattleEvent = false;
    bool triggerBattleEvent = false;
    bool canOpenChest = true;
    std::vector<Ref<StickBarrier>> lstAllStick;
    bool loadListStick = false;
    std::vector<Ref<EnemyBase>> lstAllEnemies;
    bool hasResult = false;

    // Removes the pin from the key list when it is there.
    void RemoveKeyPin(const StickBarrier& pin);
    void AddEnemy(EnemyBase& enemy);
    // Removes the enemy; true when it was listed.
    bool RemoveEnemy(const EnemyBase& enemy);
    // The authoring step, once per root: the key pins below it in tree order.
    void GatherKeyPins();

    void OnWin();
    void OnLose();
    Routine DoResult(bool isWin);
    void ShowBattleEnemy();
    Routine DoShowBattleEnemy();
    void BattleEndHandler();
    Routine DoShowChest();
    void OnClearMap() {}

    // The named child below the root, or null.
    GameObject* Child(std::string_view path) const;

private:
    void Decide(bool isWin);
    EventNoneHandler battleEndHandler_;
};

} // namespace zq::minigame
