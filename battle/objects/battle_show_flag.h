#pragma once

namespace zq {

// Whether a battle is being shown: the battle scene's WorldSceneMgr.OnGameBattle,
// kept here so that the world and the UI, which know of the battle only through
// this library, can read it. The battle scene sets it when a battle starts and
// clears it when the battle is over, when its scene is disposed and when the
// battle's logic events are registered. False at start and after
// resetSingletons(). Main thread only.
class BattleShowFlag {
public:
    static bool OnGameBattle();
    static void SetOnGameBattle(bool on);
};

} // namespace zq
