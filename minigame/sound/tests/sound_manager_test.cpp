/*
 * Checks the standalone path of SoundManager: name lookup, the two switches, the choice of music
 * by scene and the survival of the first instance, with a last case for hosted mode without a host
 * service. Each test calls make to build a manager with known clips, triggers sounds through the
 * static entry points, then compares the play log and the state of the two sources. The mode flag,
 * the switches and the singleton are shared statics, so SetUp puts them in a known state each
 * time.
 */
#include "core/common/singleton_registry.h"
#include "minigame/save/mini_game_flags.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/media/audio.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zq::minigame {
namespace {

// Only the name matters to the assertions; the other values describe one second of mono sound at
// 8000 Hz.
std::shared_ptr<AudioClip> clip(const std::string& name) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = 1;
    c->channels = 1;
    c->frequency = 8000;
    return c;
}

// A standalone sound manager with one clip per name (named after its field)
// on its two sources, in a scene of the given name.
class SoundManagerTest : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    // Borrowed pointers to components on the game objects; null until make has run.
    SoundManager* sound = nullptr;
    AudioSource* sfx = nullptr;
    AudioSource* bgm = nullptr;

    void SetUp() override {
        // An instance left registered by an earlier test would make the new manager's awake return
        // early and stay inert.
        resetSingletons();
        MiniGameFlags::runWithStandAlone = true;
        Utils::isSoundOn = true;
        Utils::isMusicOn = true;
    }
    void TearDown() override { resetSingletons(); }

    // The scene name matters because PlayBackgroundMusic compares it with "MainMenu". The clips
    // are set after addComponent, which is fine since awake does not read them; fields not set
    // here, such as acHeroDie, stay null for the case without a clip.
    void make(const std::string& sceneName = "MainGame") {
        engine.scenes().setActiveScene(engine.scenes().createScene(sceneName));
        GameObject& g = GameObject::create("SoundManager");
        sfx = &g.addComponent<AudioSource>();
        sfx->playOnAwake = false;
        // The music source sits on its own child object, so the log tells the two sources apart by
        // object name.
        GameObject& b = GameObject::create("Music", &g.transform());
        bgm = &b.addComponent<AudioSource>();
        bgm->playOnAwake = false;
        SoundManager* s = &g.addComponent<SoundManager>();
        s->acMoveStick = clip("acMoveStick");
        s->acCutRope = clip("acCutRope");
        s->acPrincessApear = clip("acPrincessApear");
        s->acCoinApear = {clip("coin0"), clip("coin1")};
        s->acMainMenuMusic = clip("menuMusic");
        s->acGamePlayMusic = clip("playMusic");
        s->audioSource = sfx;
        s->audioSouceBG = bgm;
        sound = s;
    }
    // One "object:clip" entry per logged play, for example "SoundManager:acMoveStick".
    std::vector<std::string> played() const {
        std::vector<std::string> out;
        for (const AudioPlay& p : AudioPlayLog::current().plays()) out.push_back(p.object + ":" + p.clip);
        return out;
    }
};

TEST_F(SoundManagerTest, NamesMatchExactlyAndTheCoinSoundOnlyBare) {
    make();
    struct Case {
        const char* name;
        const char* clip; // "" plays nothing
    } cases[] = {
        {"dungeon__move_stick", "acMoveStick"},  {"dungeon__cut_rope", "acCutRope"},
        {"dungeon__princess_save", "acPrincessApear"}, {"dungeon__coin_", "coin0"},
        {"dungeon__coin_3", ""},                 {"DUNGEON__MOVE_STICK", ""},
        {"", ""},                                {"dungeon__hero_die", ""}, // no clip set
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a sound from the row before cannot satisfy or spoil this one.
        AudioPlayLog::current().clear();
        SoundManager::PlaySfx(c.name, 1);
        if (*c.clip)
            EXPECT_EQ(played(), std::vector<std::string>{std::string("SoundManager:") + c.clip}) << c.name;
        else
            EXPECT_TRUE(played().empty()) << c.name;
    }
}

TEST_F(SoundManagerTest, SoundOffMutesAndPlaysNothingThenOnPlaysTheNext) {
    make();
    Utils::isSoundOn = false;
    SoundManager::PlaySfx(SoundManager::MOVE_STICK, 1);
    EXPECT_TRUE(played().empty());
    EXPECT_TRUE(sfx->mute);
    Utils::isSoundOn = true;
    // CheckSound lifts the mute without playing anything, so the log afterwards holds just the
    // sound sent next.
    sound->CheckSound();
    EXPECT_FALSE(sfx->mute);
    SoundManager::PlaySfx(SoundManager::MOVE_STICK, 1);
    EXPECT_EQ(played(), std::vector<std::string>{"SoundManager:acMoveStick"});
}

TEST_F(SoundManagerTest, MusicOffAtStartStartsNothingUntilTheNextPlayBgm) {
    make("MainGame");
    Utils::isMusicOn = false;
    SoundManager::PlayBgm();
    EXPECT_TRUE(bgm->mute);
    EXPECT_FALSE(bgm->isPlaying());
    Utils::isMusicOn = true;
    sound->CheckBGMusic();
    EXPECT_FALSE(bgm->mute);
    EXPECT_FALSE(bgm->isPlaying()) << "switching music on starts nothing by itself";
    SoundManager::PlayBgm();
    // ASSERT rather than EXPECT, because the next line dereferences the clip.
    ASSERT_TRUE(bgm->isPlaying());
    EXPECT_EQ(bgm->clip->name, "playMusic");
}

TEST_F(SoundManagerTest, TheMenuSceneTakesTheMenuMusic) {
    make("MainMenu");
    SoundManager::PlayBgm();
    ASSERT_TRUE(bgm->clip);
    EXPECT_EQ(bgm->clip->name, "menuMusic");
    EXPECT_TRUE(bgm->isPlaying());
}

TEST_F(SoundManagerTest, ASecondManagerStaysInertAndTheFirstOutlivesSceneLoads) {
    make();
    SoundManager* first = sound;
    GameObject& other = GameObject::create("Second");
    // This awake finds the first instance already registered and returns without replacing it.
    other.addComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(), first);
    // The manager's object has no parent, which is what lets awake keep it when the scene is
    // replaced.
    engine.scenes().registerScene("Next", [](Scene&) {});
    engine.scenes().loadScene("Next");
    engine.step(0.02);
    EXPECT_EQ(SoundManager::Instance(), first) << "kept across the scene load";
}

TEST_F(SoundManagerTest, HostedWithoutTheHostsSoundServiceNothingPlays) {
    make();
    // The instance has its clips and both switches are on, so the silence can come only from the
    // hosted branch returning early.
    MiniGameFlags::runWithStandAlone = false;
    SoundManager::PlaySfx(SoundManager::MOVE_STICK, 1);
    SoundManager::PlayBgm();
    EXPECT_TRUE(played().empty()) << "hosted, the mini-game's own sources stay silent";
    EXPECT_FALSE(bgm->isPlaying());
}

} // namespace
} // namespace zq::minigame
