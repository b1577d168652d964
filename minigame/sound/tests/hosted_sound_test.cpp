#include "minigame/save/mini_game_flags.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/media/audio.h"
#include "world/sound/tests/sound_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq::minigame {
namespace {

// Hosted: a running client's sound service with the mini-game's sounds
// among its clips, and no mini-game sound manager of its own.
struct HostedSound : test::SoundWorld {
    void SetUp() override {
        for (const char* name : {"dungeon__coin_3", "dungeon__move_stick", "dungeon__bg_game"})
            content.add(std::string("Sound/") + name + ".wav", test::pythonWav(0.5));
        test::SoundWorld::SetUp();
        MiniGameFlags::runWithStandAlone = false;
    }
    // Whether a source of the host played the clip of that name, unmuted.
    static bool played(const std::string& clip) {
        for (const AudioPlay& p : AudioPlayLog::current().plays())
            if (p.clip == clip && !p.mute) return true;
        return false;
    }
};

// The names go to the host as they are sent, the numbered coin sound too
// (alone it plays nothing); the music is the game music.
TEST_F(HostedSound, NamesReachTheHostsSoundServiceAsSent) {
    SoundManager::PlaySfx("dungeon__coin_3", 1);
    SoundManager::PlaySfx(SoundManager::MOVE_STICK, 1);
    SoundManager::PlayBgm();
    EXPECT_EQ(mgr->loadingSound(), (std::vector<std::string>{"dungeon__coin_3", "dungeon__move_stick"}));
    settle();
    EXPECT_TRUE(played("dungeon__coin_3"));
    EXPECT_TRUE(played("dungeon__move_stick"));
    EXPECT_EQ(mgr->bgmName(), "dungeon__bg_game");
    EXPECT_TRUE(mgr->IsBgmPlaying());
}

// Hosted, the host's switches hold and the mini-game's stored ones do not
// silence anything.
TEST_F(HostedSound, TheHostsSwitchesHoldNotTheMiniGames) {
    Utils::isSoundOn = false;
    Utils::isMusicOn = false;
    SoundManager::PlaySfx(SoundManager::MOVE_STICK, 1);
    settle();
    EXPECT_TRUE(played("dungeon__move_stick")) << "the mini-game's sound switch is not the host's";
    mgr->setIsBgmOn(false);
    SoundManager::PlayBgm();
    settle();
    EXPECT_FALSE(mgr->IsBgmPlaying()) << "the host's music switch is off";
    mgr->setIsBgmOn(true);
    SoundManager::PlayBgm();
    settle();
    EXPECT_TRUE(mgr->IsBgmPlaying());
}

} // namespace
} // namespace zq::minigame
