/*
 * Drives the settings panel's four on/off switches and checks that the display, the Utils flags,
 * the stored preferences and the log agree after a flip. The panel shows what the flags hold when
 * it appears, so preferences are written first, then loaded by Utils::LoadGameData, and the panel
 * is built and shown after that. Other tests cover the version label, the muting of live audio
 * sources and switching without a sound manager.
 */
#include "minigame/menu/setting_panel.h"
#include "minigame/menu/tests/menu_fixture.h"
#include "minigame/save/mini_game_flags.h"
#include "minigame/sound/sound_manager.h"
#include "platform/media/audio.h"
#include "platform/ui/text.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace zq::minigame {
namespace {

// A hidden settings panel with its four switch pairs and its pop-up player.
class SettingPanelTest : public testing::MenuTest {
protected:
    // These pointers refer to objects of the engine that is open now. After open() they are stale
    // until make() assigns them again, which is why the switch test calls make() in each round.
    GameObject* root = nullptr;
    SettingPanel* panel = nullptr;
    Animator* anim = nullptr;
    Text* version = nullptr;
    std::array<GameObject*, 8> pairs{}; // quality, sound, music, vibrate: on, off

    void make() {
        root = &GameObject::create("SettingPanel");
        anim = &addNamedStatesAnimator(*root, {"idle", "PopupAnim", "PopUpAnimClose"});
        panel = &root->addComponent<SettingPanel>();
        version = &GameObject::create("TxtVersion", &root->transform()).addComponent<Text>();
        panel->txtVersion = version;
        panel->anim = anim;
        // The order must match pairs, since the loop below binds by index; swapping two entries
        // would make display() report the wrong switch or the opposite state.
        Ref<GameObject>* fields[] = {&panel->gQualityOn, &panel->gQualityOff, &panel->gSoundOn, &panel->gSoundOff,
                                     &panel->gMusicOn,   &panel->gMusicOff,   &panel->gVibrateOn, &panel->gVibrateOff};
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            pairs[i] = &GameObject::create("Switch" + std::to_string(i), &root->transform());
            *fields[i] = pairs[i];
        }
        // Left hidden so that a test's setActive(true) is a real change and runs the panel's
        // showing code.
        root->setActive(false);
    }
    // Which of a switch's pair shows: 1 on, 0 off, -1 both or neither.
    int display(int which) const {
        // Switch n uses entries 2n and 2n + 1, so music, which is 2, reads entries 4 and 5. Equal
        // states give -1, so a check for 0 or 1 also proves that exactly one of the pair is
        // visible.
        const bool on = pairs[2 * which]->activeSelf(), off = pairs[2 * which + 1]->activeSelf();
        return on == off ? -1 : on ? 1 : 0;
    }
};

TEST_F(SettingPanelTest, ShowingPlaysThePopUpAndShowsTheStoredSwitches) {
    prefs().SetInt(Utils::QUALITY_IMAGE, 1);
    prefs().SetInt(Utils::CHANGE_MUSIC, 0);
    // Carries the stored values into the Utils flags, so both SetInt calls have to come before it.
    // Sound and vibration are not stored here and show their defaults.
    Utils::LoadGameData();
    make();
    root->setActive(true);
    EXPECT_EQ(anim->currentStateName(0), "PopupAnim");
    EXPECT_EQ(display(0), 1) << "quality";
    EXPECT_EQ(display(1), 1) << "sound on by default";
    EXPECT_EQ(display(2), 0) << "music";
    EXPECT_EQ(display(3), 0) << "vibration off by default";
    panel->OnClose();
    EXPECT_EQ(anim->currentStateName(0), "PopUpAnimClose");
    EXPECT_TRUE(root->activeSelf()) << "the closing clip's event hides it";
}

TEST_F(SettingPanelTest, TheVersionLabelShowsTheApplicationsVersion) {
    engine().application().version = "2.7.1";
    make();
    root->setActive(true);
    frame();
    EXPECT_EQ(version->text, "Version 2.7.1");
}

TEST_F(SettingPanelTest, EachSwitchFlipsItsDisplayAndItsStoredValueBothWays) {
    struct Case {
        const char* name;
        int pair;
        std::string_view key;
        bool* value;
        // A lambda without captures converts to this plain function pointer, so a case can carry
        // its own panel method.
        void (*flip)(SettingPanel&);
        const char* line; // "pinpull: <line> on" or "off"
    };
    static const Case cases[] = {
        {"quality", 0, Utils::QUALITY_IMAGE, &Utils::useMediumImage, [](SettingPanel& p) { p.ChangeQuality(); },
         "quality"},
        {"sound", 1, Utils::CHANGE_SOUND, &Utils::isSoundOn, [](SettingPanel& p) { p.ChangeSound(); }, "sound"},
        {"music", 2, Utils::CHANGE_MUSIC, &Utils::isMusicOn, [](SettingPanel& p) { p.ChangeMusic(); }, "music"},
        {"vibrate", 3, Utils::CHANGE_VIBRATE, &Utils::isVibrateOn, [](SettingPanel& p) { p.ChangeVibrate(); },
         "vibration"},
    };
    // Two flips bring the flag and the store back to where they began, so a round leaves no
    // changed value for the next. The start value is read, not assumed: sound starts on, so its
    // first flip shows 0, stores 0 and logs "pinpull: sound off", while vibration starts off and
    // goes the other way.
    for (const Case& c : cases) {
        open();
        Utils::LoadGameData();
        make();
        root->setActive(true);
        const bool before = *c.value;
        c.flip(*panel);
        EXPECT_EQ(*c.value, !before) << c.name;
        EXPECT_EQ(display(c.pair), before ? 0 : 1) << c.name;
        // -1 is the answer for a missing key, so a switch that stored nothing can't pass as off.
        EXPECT_EQ(prefs().GetInt(c.key, -1), before ? 0 : 1) << c.name;
        EXPECT_TRUE(log.contains(std::string("pinpull: ") + c.line + (before ? " off" : " on"))) << c.name;
        c.flip(*panel);
        EXPECT_EQ(*c.value, before) << c.name;
        EXPECT_EQ(display(c.pair), before ? 1 : 0) << c.name;
        EXPECT_EQ(prefs().GetInt(c.key, -1), before ? 1 : 0) << c.name;
        EXPECT_TRUE(log.contains(std::string("pinpull: ") + c.line + (before ? " on" : " off"))) << c.name;
    }
}

TEST_F(SettingPanelTest, SoundAndMusicSwitchesUpdateTheLiveSourcesAtOnce) {
    Utils::LoadGameData();
    MiniGameFlags::runWithStandAlone = true;
    GameObject& g = GameObject::create("SoundManager");
    AudioSource& sfx = g.addComponent<AudioSource>();
    AudioSource& music = GameObject::create("Music", &g.transform()).addComponent<AudioSource>();
    SoundManager& sound = g.addComponent<SoundManager>();
    sound.audioSource = &sfx;
    sound.audioSouceBG = &music;
    make();
    root->setActive(true);

    panel->ChangeSound();
    EXPECT_TRUE(sfx.mute);
    EXPECT_FALSE(music.mute);
    panel->ChangeSound();
    EXPECT_FALSE(sfx.mute);
    panel->ChangeMusic();
    EXPECT_TRUE(music.mute);
    panel->ChangeMusic();
    EXPECT_FALSE(music.mute);
    EXPECT_FALSE(music.isPlaying()) << "switching music on starts nothing by itself";
}

// The panel is never shown here and no SoundManager is created, so the switches must work from the
// flags alone. Both flags start on, so one flip stores 0.
TEST_F(SettingPanelTest, WithoutASoundManagerTheSwitchesStillStore) {
    Utils::LoadGameData();
    make();
    panel->ChangeSound();
    panel->ChangeMusic();
    EXPECT_EQ(prefs().GetInt(Utils::CHANGE_SOUND, -1), 0);
    EXPECT_EQ(prefs().GetInt(Utils::CHANGE_MUSIC, -1), 0);
}

} // namespace
} // namespace zq::minigame
