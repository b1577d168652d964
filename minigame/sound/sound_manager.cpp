/*
 * Plays the mini-game's sounds along one of two paths, chosen at each call by
 * MiniGameFlags::runWithStandAlone. Hosted, the static entry points pass the name to ZqSoundMgr
 * and return, even when that service is absent; standalone, they find the live instance, which
 * turns a name into a clip and plays it on its own source. The standalone path needs awake to have
 * run first, because that registers the instance. The sound and music switches act through the
 * mute flags of the two sources.
 */
#include "minigame/sound/sound_manager.h"

#include "minigame/save/mini_game_flags.h"
#include "minigame/save/utils.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/media/audio.h"
#include "world/sound/zq_sound_mgr.h"

#include <array>
#include <utility>

namespace zq::minigame {

namespace {

using ClipField = SoundManager::ClipPtr SoundManager::*;

// PRINECESS_SAVE holds the same string as PRINCESS_APEAR, so one row serves both. The array size
// must equal the number of rows: a spare entry would hold a null member pointer, which ClipFor
// would dereference on a match.
constexpr std::array<std::pair<std::string_view, ClipField>, 14> kClips{{
    {SoundManager::HERO_DIE, &SoundManager::acHeroDie},
    {SoundManager::OPEN_CHEST, &SoundManager::acOpenChest},
    {SoundManager::HERO_TAKE_SWORD, &SoundManager::acTakeSword},
    {SoundManager::ENEMY_DIE, &SoundManager::acEnemyDie},
    {SoundManager::MOVE_STICK, &SoundManager::acMoveStick},
    {SoundManager::MELEE_ATTACK, &SoundManager::acMeleeAttack},
    {SoundManager::PRINCESS_APEAR, &SoundManager::acPrincessApear},
    {SoundManager::LAVA_ON_WATER, &SoundManager::acLavaOnWater},
    {SoundManager::LAVA_APPEAR, &SoundManager::acLavaApear},
    {SoundManager::STONE_APPEAR, &SoundManager::acStoneApear},
    {SoundManager::MOVE_STICK_CLICK, &SoundManager::acMoveStickClick},
    {SoundManager::FOUND_OTHER_STICK, &SoundManager::acFoundOtherStick},
    {SoundManager::CUT_ROPE, &SoundManager::acCutRope},
    {SoundManager::PRINECESS_DIE, &SoundManager::acPrincessDie},
}};

} // namespace

void SoundManager::awake() {
    if (Instance()) return;
    SetInstance(this);
    // Only a root object can be kept; one placed under another stays with its scene.
    if (!transform().parent()) Engine::current().scenes().dontDestroyOnLoad(gameObject());
}

void SoundManager::PlaySfx(std::string_view soundName, float volume) {
    if (!MiniGameFlags::runWithStandAlone) {
        if (ZqSoundMgr* host = ZqSoundMgr::Instance())
            host->PlaySfx(std::string(soundName), false, volume, 1, 1, 0, -1, true);
        return;
    }
    SoundManager* self = Instance();
    if (!self) return;
    // An unknown name or an unset clip ends here, before PlaySound touches the mute flag.
    if (ClipPtr clip = self->ClipFor(soundName)) self->PlaySound(clip);
}

void SoundManager::PlayBgm() {
    if (!MiniGameFlags::runWithStandAlone) {
        if (ZqSoundMgr* host = ZqSoundMgr::Instance()) host->PlayBgm(std::string(BG_GAME), true, true);
        return;
    }
    if (SoundManager* self = Instance()) self->PlayBackgroundMusic();
}

SoundManager::ClipPtr SoundManager::ClipFor(std::string_view soundName) const {
    for (const auto& [name, field] : kClips)
        if (name == soundName) return this->*field;
    // The coin sounds are sent with a number after the name; only the bare name has a clip.
    if (soundName == COIN_APPEAR && !acCoinApear.empty()) return acCoinApear.front();
    return nullptr;
}

void SoundManager::PlaySound(const ClipPtr& clip) {
    AudioSource* source = audioSource.get();
    if (!source) return;
    if (!Utils::isSoundOn) {
        source->mute = true;
        return;
    }
    // Refreshed at each play, so a switch turned back on takes effect here even without
    // CheckSound.
    source->mute = false;
    if (clip) source->PlayOneShot(clip);
}

void SoundManager::PlayBackgroundMusic() {
    AudioSource* source = audioSouceBG.get();
    if (!source) return;
    const bool menu = Engine::current().scenes().activeScene().name() == "MainMenu";
    // With music off the source keeps its old clip and nothing starts, so CheckBGMusic alone
    // cannot bring the track in later; PlayBgm has to be called again.
    if (!Utils::isMusicOn) {
        source->mute = true;
        return;
    }
    source->mute = false;
    source->clip = menu ? acMainMenuMusic : acGamePlayMusic;
    // A repeated call takes the track back to its beginning.
    source->setTime(0);
    source->Play();
}

void SoundManager::CheckSound() {
    if (AudioSource* source = audioSource.get()) source->mute = !Utils::isSoundOn;
}

void SoundManager::CheckBGMusic() {
    if (AudioSource* source = audioSouceBG.get()) source->mute = !Utils::isMusicOn;
}

} // namespace zq::minigame
