#pragma once

namespace zq::minigame {

// The mode and hand-over flags the play scene, the menu and the sound routing
// share (GameManager and MenuController show them under their own names).
// Process-wide: they outlive scene changes; resetSingletons() restores them
// (registered with the first stored-setting operation, Utils).
struct MiniGameFlags {
    // The mini-game runs on its own (its menu set it); false: the game hosts it.
    static inline bool runWithStandAlone = false;
    // The menu opens on the achievement panel, or on the castle, once.
    static inline bool openAchievement = false;
    static inline bool openCastle = false;

    static void Reset();
};

} // namespace zq::minigame
