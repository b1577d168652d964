#pragma once
#include <memory>
#include <string>

namespace zq {
class Sprite;
}

namespace zq::minigame {

enum class GAMESTATE : int { BEGIN = 0, PLAYING = 1, WIN = 2, LOSE = 3 };

enum class QUEST_TYPE : int { NONE = 0, COLLECT = 1, KILL = 2, SAVE_HOSTAGE = 3, OPEN_CHEST = 4, ALL = 5 };

enum class SPAWNTYPE : int { WATER = 0, LAVA = 1, STONE = 2, GEMS = 3, GAS = 4 };

// The host link: ids on the game's event bus.
struct PlayEvents {
    static constexpr int DUNGEON_GAME_OVER = 9101;          // int: 1 won, 0 lost
    static constexpr int DUNGEON_LOAD_LEVEL_SUCCESS = 9102; // boxed ZqPrefabInfo
    static constexpr int DUNGEON_TRIGGER_BATTLE = 9103;
    static constexpr int DUNGEON_BATTLE_END = 9104;
    static constexpr int DUNGEON_OPEN_CHEST = 9105;         // object: boxed screen position
    static constexpr int DUNGEON_OPEN_TOUCHE_EVENT = 9106;  // int: 1 allows touch
};

// One quest kind's banner.
struct MissionType {
    QUEST_TYPE questType = QUEST_TYPE::NONE;
    std::shared_ptr<Sprite> spr_;
    std::string strQuest;
};

} // namespace zq::minigame
