#pragma once
#include "battle/objects/battle_structs.h"
#include "platform/base/value.h"
#include "platform/engine/math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class GameObject;
class SceneCharacter;

// The battle presentation's command sink. The core's typed commands (from
// the opcode readers) and their event twins (lists of boxed values, sent by
// the scripts and the replays) end in the same actions: units are made,
// updated and removed in BattleUnitRegistry, everything else goes to the
// game systems. Also the battle's start and teardown, the static state
// (the world freezes under the camera mask while a skill is cast), the game
// over and the frame's drain. All state is static and forgotten by
// resetSingletons(); main thread only.
class WorldSceneMgr {
public:
    WorldSceneMgr() = delete;

    // A battle is being shown (BattleShowFlag, which the world and the UI read).
    static bool OnGameBattle();
    static bool isCurStaticState();
    static int curSkillActorId();
    static float curGamePlaySpeed();

    // Fills the opcode readers' handlers and the schedulers' hooks: the start
    // hook registers the logic events, the pre-tick hook runs OnUpdate.
    static void Connect();

    // Registers the handlers of events 4100-4104, 4003 and 3009 (again on a
    // bus that has them: once each) and clears OnGameBattle.
    static void RegisterBattleLogicEvent();
    // Needs "Root/BattleCommon" and "Root/BattleCommon/RespawnNpc" in the
    // loaded scenes; without them it logs the missing path and does nothing.
    // Also empties the display component's records.
    static void StartBattle(const Value& param = {});
    static void Dispose(float delay);
    // The frame: drains the core's buffer, then steps the units with the
    // frame's scaled time (characters, then skill units).
    static void OnUpdate(float dt);
    static void GameOver(int param);
    static void GamePauseHandler(int param);
    static SceneCharacter* GetCharacterUnit(int actorId);
    static int GetCfgId(int actorId);
    // "/<root>" is the battle scene's root; other paths are looked up below it.
    static GameObject* GetGameObjByHier(const std::string& path);

    // Typed commands, one per opcode.
    static void StaticGameObj(int battleSType, int vTargetId);
    static void CreateChar(int tempObjType, int id, int respawn, float posX, float posZ, float height, float angleY,
                           int charCampType, int cfgId);
    static void UpdatePostion(int tempObjType, int id, int stateType, float posX, float posZ, float height,
                              float time);
    static void UpdateSubObj(int id, int stateType, int modelId, int isActive);
    static void UpdateSpeed(int id, int stateType, float speed);
    static void ResetChar(int id, int stateType);
    static void UpdateAnimation(int id, int stateType, int anNameId, float anExitTime);
    static void CreateEffect(int id, int effectCfgId, int charId, float angleY, int targetId);
    static void CreateBuff(int id, int effectCfgId, int charId, float angleY, int targetId);
    static void RemoveObj(int objType, int objId, int charId);
    static void UpdateRotation(int objType, int id, int stateType, float angleY, float time, float angleX);
    static void CreateDamageText(int charId, int damage, int damageType);
    static void CreatePopText(int charId, int hasHelp, int textId, float duration, float delay);
    static void CreatEnergy(int objType, int campType, int posIndex, int currVal, int totalVal);
    static void CreateCamShake(int camShakeId, int charId);
    static void UpdateMirrorObj(int objType, int id, int stateType, float scaleX, float scaleZ);

    // Event twins (4101-4104): list is a boxed std::vector<Value> or a Lua
    // array. Length and kinds are checked first; a bad list is a
    // std::invalid_argument for the sender and nothing is applied. The list
    // is never changed. A handled list of the first three is kept in the
    // display component's records, when one is alive.
    static void CreateGameObj(const Value& list);
    static void UpdateGameObj(const Value& list);
    static void RemoveGameObj(const Value& list);
    static void StaticGameObjList(const Value& list);

    static void AccelerateBattleHandler(float speed);
    static void StartBattleMsg(const Value& param = {});
    static void GamePause();
    static void GameResume(bool bUseHighlight);
    static void ToolGameOver();

    // The development trace: five builders, of which the twins write to
    // builder iDisplayType while isDevelopLog is set.
    static bool& isDevelopLog();
    static int& iDisplayType();
    static const std::string& sFrameId();
    static const std::string& logicData(int index);
    static void AppendStr(const Value& obj);
    static void SetToolData(int type);
    static void RevLogicData(const Value& list);

    // Draws item 1's DebugType (Line 1, Rect 2, Circle_Fan 3) in red, 0.2
    // above the ground, as debug lines (debugLines()).
    static void CreateDebugObj(const Value& list);
    struct DebugLine {
        Vector3 from, to;
    };
    static const std::vector<DebugLine>& debugLines();
    static void ClearDebugLines();

    // How a Lua array reaches the twins: set by the battle's Lua face, which
    // reads the table's items 1..n. Without it a Lua list is an error.
    using ListReader = std::function<std::vector<Value>(const Value&)>;
    static void SetListReader(ListReader reader);
    // Stops the Lua collector and runs one full collection (battle start);
    // set by the battle's Lua face.
    static void SetCollectorHook(std::function<void()> hook);

    // The items of a list value (a boxed std::vector<Value> or, through the
    // reader, a Lua array); std::invalid_argument naming what for otherwise.
    static std::vector<Value> ListOf(const Value& v, const char* what);
    static std::string SceneObjectTypeName(int type);
};

} // namespace zq
