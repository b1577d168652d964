#pragma once
// The kinds the battle's commands name, known to the scripts by number.
#include <cstdint>

namespace zq {

// The kind of a battle command's object: units (1, 2) and the game
// systems' requests (3 to 19).
enum class SceneObjectType : std::int32_t {
    Character = 1,
    Skill = 2,
    Buff = 3,
    Effect = 4,
    DamageText = 5,
    PopupText = 6,
    Hp = 7,
    Mp = 8,
    Shake = 9,
    Debug = 10,
    RenderEffect = 11,
    FreezeAction = 12,
    HideMesh = 13,
    ScaleMesh = 14,
    MatAnimation = 15,
    IdleChange = 16,
    HideHP = 17,
    VcamEffect = 18,
    DeleteMatAnimation = 19,
};

// The Type of a unit's update.
enum class UpdateObjectEnumType : std::uint8_t {
    Position = 1,
    Dir = 2,
    Animation = 3,
    Bone = 4,
    SubObj = 5,
    AcceSpeed = 6,
    Reset = 7,
    Scale = 8,
};

// The state of a unit's update.
enum class UpdateObjectStateType : std::uint8_t { Runing = 1, Pause = 2, Resume = 3, End = 4 };

enum class CharacterCampType : std::int32_t { Friendly = 1, Enemy = 2, Neutral = 3 };

enum class BattleStaticType : std::int32_t { Pause = 1, Resume = 2, Target = 3, OnlyHightlight = 4 };

enum class VcamEffectType : std::int32_t { AddTarget = 1, DeleteTarget = 2 };

// Flags of a game over.
enum class GameOverType : std::int32_t {
    Win = 1,
    Lose = 2,
    TimeOut = 3,
    JustOver = 4,
    DebugOver = 8,
    RecordOver = 16,
    RecordWin = 32,
    RecordLose = 64,
    RecordOuttime = 128,
};

// The id space of an entry of the battle-core object map.
enum class NodeType : std::int32_t { Scene = 0, Bone = 1, InstId = 2 };

} // namespace zq
