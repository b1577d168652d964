#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zq {
class AudioClip;
class AudioSource;
} // namespace zq

namespace zq::minigame {

// Every sound of the mini-game by name. Hosted, the names go to the game's
// sound service, whose assets carry the same names; alone, the live instance
// maps them to its own clips and plays them on its two sources, obeying the
// stored sound and music switches. The first instance survives scene loads;
// a later one stays inert.
class SoundManager final : public Component, public ComponentInstance<SoundManager> {
public:
    static constexpr std::string_view HERO_DIE = "dungeon__hero_die";
    static constexpr std::string_view OPEN_CHEST = "dungeon__open_chest";
    static constexpr std::string_view HERO_TAKE_SWORD = "dungeon__hero_take_sword";
    static constexpr std::string_view ENEMY_DIE = "dungeon__enemy_die";
    static constexpr std::string_view MOVE_STICK = "dungeon__move_stick";
    static constexpr std::string_view MELEE_ATTACK = "dungeon__melee_attack";
    static constexpr std::string_view PRINCESS_APEAR = "dungeon__princess_save";
    static constexpr std::string_view PRINECESS_SAVE = "dungeon__princess_save";
    static constexpr std::string_view LAVA_ON_WATER = "dungeon__lava_on_water";
    static constexpr std::string_view LAVA_APPEAR = "dungeon__lava_appear";
    static constexpr std::string_view STONE_APPEAR = "dungeon__stone_appear";
    static constexpr std::string_view MOVE_STICK_CLICK = "dungeon__move_stick_click";
    static constexpr std::string_view FOUND_OTHER_STICK = "dungeon__found_other_stick";
    static constexpr std::string_view CUT_ROPE = "dungeon__cut_rope";
    static constexpr std::string_view PRINECESS_DIE = "dungeon__princess_die";
    static constexpr std::string_view COIN_APPEAR = "dungeon__coin_";
    static constexpr std::string_view BG_GAME = "dungeon__bg_game";
    static constexpr int COIN_NUMBER = 10;

    const char* typeName() const override { return "SoundManager"; }
    void awake() override;

    using ClipPtr = std::shared_ptr<AudioClip>;
    ClipPtr acHeroDie, acOpenChest, acTakeSword, acEnemyDie, acMoveStick, acMeleeAttack, acPrincessApear,
        acLavaOnWater, acLavaApear, acStoneApear, acMoveStickClick, acFoundOtherStick, acCutRope, acPrincessDie;
    std::vector<ClipPtr> acCoinApear;
    ClipPtr acMainMenuMusic, acGamePlayMusic;
    Ref<AudioSource> audioSource;
    Ref<AudioSource> audioSouceBG;

    static void PlaySfx(std::string_view soundName, float volume);
    static void PlayBgm();

    // The clip a name plays alone (exact match), else null.
    ClipPtr ClipFor(std::string_view soundName) const;
    void PlaySound(const ClipPtr& clip);
    void PlayBackgroundMusic();
    void CheckSound();
    void CheckBGMusic();
};

} // namespace zq::minigame
