#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/audio.h"
#include "world/sound/zq_sound_mgr.h"

#include "resources/codec/zq_base64.h"
#include "resources/codec/zq_zlib_util.h"
#include "world/sound/tests/sound_fixture.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqSoundMgr, CreationAddsTheListenerAndTwoQuietLooping2DSourcesAndReadsTheMicrophones) {
    Engine engine;
    engine.scenes().createScene("main");
    engine.device().microphoneDevices = {"Built-in microphone", "Headset"};
    GameObject& root = GameObject::create("main");
    auto& mgr = root.addComponent<ZqSoundMgr>();

    EXPECT_EQ(ZqSoundMgr::Instance(), &mgr);
    EXPECT_EQ(root.getComponents<AudioListener>().size(), 1u);
    ASSERT_NE(mgr.bgmAudioSource(), nullptr);
    ASSERT_NE(mgr.esAudioSource(), nullptr);
    EXPECT_NE(mgr.bgmAudioSource(), mgr.esAudioSource());
    for (AudioSource* s : {mgr.bgmAudioSource(), mgr.esAudioSource()}) {
        EXPECT_TRUE(s->loop);
        EXPECT_FALSE(s->playOnAwake);
        EXPECT_FALSE(s->isPlaying());
        EXPECT_EQ(s->spatialBlend, 0.f);
        EXPECT_EQ(s->panStereo, 0.f);
    }
    EXPECT_EQ(mgr.micArray(), (std::vector<std::string>{"Built-in microphone", "Headset"}));

    destroyImmediate(mgr);
    EXPECT_EQ(ZqSoundMgr::Instance(), nullptr) << "the instance reads as null once the component is gone";
}

TEST(ZqSoundMgr, AnExistingListenerIsKept) {
    Engine engine;
    engine.scenes().createScene("main");
    GameObject& root = GameObject::create("main");
    root.addComponent<AudioListener>();
    root.addComponent<ZqSoundMgr>();
    EXPECT_EQ(root.getComponents<AudioListener>().size(), 1u);
}


using test::SoundWorld;

// The same music name again does not reload: "-------" and a fade back to
// the music volume over 0.3 s; a new name loads, plays and releases the old.
TEST_F(SoundWorld, MusicSameNameFadesBackNewNameReplaces) {
    mgr->PlayBgm("bgm_a");
    EXPECT_EQ(mgr->loadingBgmList(), (std::vector<std::string>{"bgm_a"}));
    settle();
    AudioSource* bgm = mgr->bgmAudioSource();
    ASSERT_TRUE(bgm->isPlaying());
    EXPECT_EQ(bgm->clip->name, "bgm_a");
    EXPECT_FLOAT_EQ(mgr->GetBgmLen(), 2.f);
    mgr->PlayBgmAndEnvChange(0.3f, true);
    frame(5);
    EXPECT_FLOAT_EQ(bgm->volume, 0.3f) << "lowered by tarFactor";
    mgr->PlayBgm("bgm_a");
    EXPECT_TRUE(log.contains("-------"));
    frame(4);
    EXPECT_FLOAT_EQ(bgm->volume, 1.f);
    EXPECT_EQ(holds("bgm_a"), 1);
    mgr->PlayBgm("bgm_b");
    settle();
    EXPECT_EQ(holds("bgm_a"), 0);
    EXPECT_EQ(mgr->bgmName(), "bgm_b");
    mgr->StopBgm();
    EXPECT_EQ(holds("bgm_b"), 0);
    EXPECT_EQ(mgr->bgmName(), "");
}

// With the music switch off a new name stops the current music; its clip is
// released on delivery without playing.
TEST_F(SoundWorld, MusicSwitchOffDiscardsTheLoad) {
    mgr->setIsBgmOn(false);
    mgr->PlayBgm("bgm_b");
    EXPECT_EQ(mgr->bgmName(), "") << "stopped at once; the load goes on";
    settle();
    EXPECT_FALSE(mgr->IsBgmPlaying());
    EXPECT_EQ(holds("bgm_b"), 0) << "released on delivery";
    EXPECT_EQ(mgr->bgmAudioSource()->clip, nullptr) << "never given to the source";
    EXPECT_TRUE(mgr->loadingBgmList().empty());
}

// Effect volume 0: music still changes, ambience does nothing; lowering
// twice changes nothing the second time, raising when not lowered nothing.
TEST_F(SoundWorld, EffectVolumeZeroAndLoweringTwice) {
    mgr->setSfxVolumePercent(0);
    EXPECT_FALSE(mgr->isSfxOn());
    mgr->PlayESfx("amb");
    mgr->PlayBgm("bgm_a");
    settle();
    EXPECT_TRUE(mgr->IsBgmPlaying());
    EXPECT_FALSE(mgr->esAudioSource()->isPlaying());
    mgr->PlayBgmAndEnvChange(0.3f, false);
    EXPECT_EQ(tweens->PlayingCount(), 0) << "raising when not lowered";
    mgr->PlayBgmAndEnvChange(0.3f, true);
    const int fades = tweens->PlayingCount();
    EXPECT_EQ(fades, 2);
    mgr->PlayBgmAndEnvChange(0.3f, true);
    EXPECT_EQ(tweens->PlayingCount(), fades) << "lowering twice";
}

// Two requests while the clip downloads start one load; the second returns
// null and plays nothing; the first plays on arrival.
TEST_F(SoundWorld, TwoPlaysWhileLoadingStartOneLoad) {
    EXPECT_EQ(mgr->PlaySfx("click"), nullptr);
    EXPECT_EQ(mgr->PlaySfx("click"), nullptr);
    EXPECT_EQ(mgr->loadingSound(), (std::vector<std::string>{"click"}));
    settle();
    auto info = mgr->pool().at("click");
    ASSERT_EQ(info->listSfxObject.size(), 1u);
    EXPECT_EQ(info->listSfxObject[0].get()->name(), "sfx-[click]");
    EXPECT_EQ(holds("click"), 1);
}

// Group 3 stops every playing object of records made with group 3; repeat
// type 2 stops the sound's own instances; type 1 overlaps; a finished object
// is reused only after the sweep deactivated it.
TEST_F(SoundWorld, GroupsRepeatTypesAndReuseAfterTheSweep) {
    mgr->PlaySfx("hit", true, 1, 1, 1, 3);
    mgr->PlaySfx("click", true, 1, 1, 1, 0);
    settle();
    auto hit = mgr->pool().at("hit");
    auto click = mgr->pool().at("click");
    auto playing = [](const std::vector<AudioSource*>& v) {
        int n = 0;
        for (auto* s : v) n += s->isPlaying();
        return n;
    };
    mgr->PlaySfx("hit", true, 1, 1, 1, 0);
    EXPECT_EQ(playing(sources(hit)), 2) << "type 1 overlaps";
    mgr->PlaySfx("click", true, 1, 1, 1, 3);
    EXPECT_EQ(playing(sources(hit)), 0) << "group 3 stopped the record made with group 3";
    EXPECT_EQ(playing(sources(click)), 2) << "click was made with group 0: not stopped";
    mgr->PlaySfx("hit", true, 1, 1, 1, 0);
    EXPECT_EQ(sources(hit).size(), 3u) << "stopped but not yet swept: a new object";
    frame(1);
    mgr->PlaySfx("hit", true, 1, 1, 2, 0);
    EXPECT_EQ(sources(hit).size(), 3u) << "a swept object is reused";
    EXPECT_EQ(playing(sources(hit)), 1) << "type 2 stopped the sound's own instance first";
}

// Effect volume 0.5 plays a request of 0.8 at 0.4; volume 1 afterwards sets
// the record's playing objects to the record's volume.
TEST_F(SoundWorld, EffectVolumeScalesPlays) {
    mgr->setSfxVolumePercent(0.5f);
    mgr->PlaySfx("hit", false, 0.8f);
    settle();
    auto hit = mgr->pool().at("hit");
    mgr->PlaySfx("hit", true, 0.8f);
    auto* s = sources(hit).back();
    EXPECT_FLOAT_EQ(s->volume, 0.4f);
    mgr->setSfxVolumePercent(1);
    EXPECT_FLOAT_EQ(s->volume, 0.8f);
}

// Objects idle for 30 s go; a record left without objects goes and gives
// its clip back, one record a sweep.
TEST_F(SoundWorld, IdleObjectsExpireOneRecordASweep) {
    mgr->PlaySfx("click");
    mgr->PlaySfx("hit");
    settle();
    frame(20); // both finished and deactivated
    EXPECT_EQ(holds("click") + holds("hit"), 2);
    frame(301, 0.1); // 30 s more
    EXPECT_TRUE(mgr->pool().empty());
    EXPECT_EQ(holds("click") + holds("hit"), 0);
}

// PreLoadSound: a name with a record calls back without loading; an empty
// list at once; a name loading elsewhere, and a name twice, wait for that load.
TEST_F(SoundWorld, PreLoadCallsBackOnceEveryEntryIsDone) {
    int done = 0;
    mgr->PreLoadSound({}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    mgr->PlaySfx("hit");
    mgr->PreLoadSound({"hit", "click", "click"}, [&] { ++done; });
    EXPECT_EQ(done, 1);
    settle();
    EXPECT_EQ(done, 2);
    ASSERT_EQ(mgr->pool().count("click"), 1u);
    EXPECT_EQ(mgr->pool().at("click")->listSfxObject.size(), 1u) << "one idle object made for it";
    mgr->PreLoadSound({"click"}, [&] { ++done; });
    EXPECT_EQ(done, 3) << "already pooled: at once";
}

// Failed loads: music leaves the loading list and stops being current; an
// effect sound can be asked again; a preload completes; holds all back.
TEST_F(SoundWorld, FailedLoads) {
    mgr->PlayBgm("nothing");
    settle();
    EXPECT_TRUE(mgr->loadingBgmList().empty());
    EXPECT_EQ(mgr->bgmName(), "");
    EXPECT_EQ(mgr->PlaySfx("nothing"), nullptr);
    settle();
    EXPECT_TRUE(mgr->loadingSound().empty()) << "the mark is cleared";
    int done = 0;
    mgr->PreLoadSound({"nothing", "click"}, [&] { ++done; });
    settle();
    EXPECT_EQ(done, 1);
    EXPECT_EQ(holds("nothing"), 0);
    EXPECT_TRUE(log.contains("nothing did not load"));
}

// Repeat type 3 with a fixed time of 1 s: the first play goes through (the
// record starts 100 s back), another within the second does not.
TEST_F(SoundWorld, RepeatTypeThreeHonoursTheFixedTime) {
    mgr->PlaySfx("hit", false, 1, 1, 3, 0, 1);
    settle();
    auto hit = mgr->pool().at("hit");
    ASSERT_EQ(sources(hit).size(), 1u);
    mgr->PlaySfx("hit", false, 1, 1, 3, 0, 1);
    EXPECT_EQ(sources(hit).size(), 1u) << "within the fixed time: silent";
    frame(11);
    EXPECT_EQ(mgr->PlaySfx("hit", false, 1, 1, 3, 0, 1), hit);
    int playing = 0;
    for (auto* s : sources(hit)) playing += s->isPlaying();
    EXPECT_EQ(playing, 1);
}

// Pausing holds playing objects out of the sweep; resuming plays them on.
TEST_F(SoundWorld, PauseAndResumeAll) {
    mgr->PlaySfx("hit", true);
    settle();
    auto* s = sources(mgr->pool().at("hit")).front();
    mgr->PauseAllSfx();
    frame(5);
    EXPECT_TRUE(s->gameObject().activeSelf()) << "paused: not swept";
    mgr->ResumeAllSfx();
    EXPECT_TRUE(s->isPlaying());
    mgr->SetMute(true);
    EXPECT_TRUE(s->mute);
    mgr->ClearAllSfx();
    EXPECT_TRUE(mgr->pool().empty());
    EXPECT_EQ(holds("hit"), 0) << "each clip given back once";
}

// A recording round trip: 1 s of scripted voice, its text, played back as
// "wav"; the text a second time is null; bad texts play nothing.
TEST_F(SoundWorld, RecordingRoundTripAndBadTexts) {
    std::vector<float> voice(800);
    for (std::size_t i = 0; i < voice.size(); ++i) voice[i] = (i % 16 < 8) ? 0.5f : -0.5f;
    Microphone::setScript("Built-in", {0.2, voice});
    ASSERT_TRUE(mgr->HasMic());
    mgr->StartRecord();
    frame(12); // 1.2 s: the first sample came after 0.2 s
    mgr->StopRecord();
    auto text = mgr->GetBase64String();
    ASSERT_TRUE(text);
    EXPECT_FALSE(mgr->GetBase64String()) << "the second time: null";
    mgr->PlayRecord(text);
    const auto& plays = AudioPlayLog::current().plays();
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().clip, "wav");
    EXPECT_EQ(mgr->recordingObjects(), 1u);
    frame(120); // the 10 s clip ends; its object goes
    EXPECT_EQ(mgr->recordingObjects(), 0u);

    const std::size_t before = plays.size();
    mgr->PlayRecord(std::string("not base64!"));
    mgr->PlayRecord(text->substr(0, text->size() / 2 / 4 * 4));
    mgr->PlayRecord(std::optional<std::string>());
    mgr->PlayRecord(std::string());
    EXPECT_EQ(plays.size(), before);
    EXPECT_TRUE(log.contains("ZqSoundMgr.PlayRecord: Base64"));
    EXPECT_TRUE(log.contains("ZqSoundMgr.PlayRecord: zlib"));
}

// A text that inflates past 1 MiB is refused before it is read.
TEST_F(SoundWorld, OversizedRecordingTextIsRefused) {
    std::vector<std::uint8_t> big(2u << 20, 0);
    const auto packed = ZqZLibUtil::compressBytes(big);
    mgr->PlayRecord(ZqBase64::Encode(packed));
    EXPECT_TRUE(log.contains("ZqSoundMgr.PlayRecord: zlib"));
    EXPECT_EQ(mgr->recordingObjects(), 0u);
}

// A microphone that never starts: StartRecord does not block; after 1 s of
// frames the recording ends with a warning and there is no text.
TEST_F(SoundWorld, AMicrophoneThatNeverStarts) {
    Microphone::setScript("Built-in", {1e9, {0.f}});
    mgr->StartRecord();
    frame(11);
    EXPECT_FALSE(Microphone::IsRecording(""));
    EXPECT_FALSE(mgr->GetBase64String());
    EXPECT_TRUE(log.contains("no sample within 1 s"));
}

} // namespace
} // namespace zq
