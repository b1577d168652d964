/*
 * Drives audio sources and a scripted microphone through engine steps of known length and checks
 * the times, samples and log entries that result. The fixture gives each test its own engine with
 * one scene, which must exist before the helper creates objects in it. Playback and recording move
 * on only when the engine steps, so a test starts them, steps, and then reads exact values.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/audio.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Name and length are enough here, as the playback tests read no samples; the length decides where
// a source ends or wraps.
std::shared_ptr<AudioClip> clipOf(const char* name, float length) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->length = length;
    return c;
}

struct Audio : ::testing::Test {
    void SetUp() override { engine.scenes().createScene("main"); }
    // The object and its clip get the same name, which is why the log test expects "bgm:bgm" for a
    // plain play.
    AudioSource& source(const char* name, float length, bool loop) {
        auto& s = GameObject::create(name).addComponent<AudioSource>();
        s.clip = clipOf(name, length);
        s.loop = loop;
        return s;
    }
    Engine engine;
};

// Time runs by the unscaled frame time × pitch: the time scale does not
// matter; the clip's end stops a source unless it loops.
TEST_F(Audio, EndingLoopingPitchAndTimeScale) {
    // The clip lasts 1 s in each row. Pitch 2 over a 0.25 s step gives time 0.5; a 1.25 s step
    // wraps to 0.25 when looping, but otherwise stops the source and puts its time back to 0.
    struct Row {
        bool loop;
        float pitch, timeScale, stepSeconds;
        bool playingAfter;
        float timeAfter;
    } rows[] = {
        {false, 1, 1, 0.5f, true, 0.5f},  {false, 1, 1, 1.25f, false, 0.f}, {true, 1, 1, 1.25f, true, 0.25f},
        {false, 2, 1, 0.25f, true, 0.5f}, {false, 2, 1, 0.5f, false, 0.f},  {false, 1, 0, 0.5f, true, 0.5f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "loop " << r.loop << " pitch " << r.pitch << " scale " << r.timeScale
                                        << " step " << r.stepSeconds);
        auto& s = source("click", 1, r.loop);
        s.pitch = r.pitch;
        engine.time().setTimeScale(r.timeScale);
        s.Play();
        engine.step(r.stepSeconds);
        EXPECT_EQ(s.isPlaying(), r.playingAfter);
        EXPECT_FLOAT_EQ(s.time(), r.timeAfter);
        // The rows share one engine, so the source is removed before the next row steps it again;
        // s must not be used after this.
        destroyImmediate(s.gameObject());
    }
}

// Every play is recorded with the source's settings, also a one-shot and a
// play without a clip (which plays nothing); the sink sees each one.
TEST_F(Audio, EveryPlayIsRecorded) {
    std::vector<std::string> seen;
    AudioPlayLog::current().sink = [&](const AudioPlay& p) { seen.push_back(p.object + ":" + p.clip); };
    auto& s = source("bgm", 3, true);
    s.volume = 0.5f;
    s.pitch = 1.5f;
    s.spatialBlend = 1;
    s.mute = true;
    s.Play();
    // The one-shot's scale multiplies the source's volume, 0.5 × 0.5 = 0.25, and its entry is not
    // looping although the source is.
    s.PlayOneShot(clipOf("hit", 0.2f), 0.5f);
    auto& empty = GameObject::create("nothing").addComponent<AudioSource>();
    empty.Play();
    EXPECT_FALSE(empty.isPlaying());
    const auto& plays = AudioPlayLog::current().plays();
    // A wrong count ends the test here, before the indexing below could run past the entries.
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].clip, "bgm");
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
    EXPECT_TRUE(plays[0].loop);
    EXPECT_FLOAT_EQ(plays[0].spatialBlend, 1.f);
    EXPECT_TRUE(plays[0].mute);
    EXPECT_TRUE(plays[1].oneShot);
    EXPECT_FALSE(plays[1].loop);
    EXPECT_FLOAT_EQ(plays[1].volume, 0.25f);
    EXPECT_EQ(plays[2].clip, "");
    EXPECT_EQ(seen, (std::vector<std::string>{"bgm:bgm", "bgm:hit", "nothing:"}));
}

TEST_F(Audio, PauseHoldsTheTimeAndUnPauseGoesOn) {
    auto& s = source("voice", 2, false);
    s.Play();
    engine.step(0.5);
    s.Pause();
    // This half second must not count: 0.5 s before the pause and 0.5 s after it make the final
    // 1.0.
    engine.step(0.5);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(s.time(), 0.5f);
    s.UnPause();
    engine.step(0.5);
    EXPECT_FLOAT_EQ(s.time(), 1.f);
}

// The devices are the device settings' list; the script says when the
// first sample arrives and what is heard; positions follow unscaled time.
TEST_F(Audio, TheMicrophoneHearsWhatItsScriptSays) {
    engine.device().microphoneDevices = {"Built-in", "Headset"};
    EXPECT_EQ(Microphone::devices(), (std::vector<std::string>{"Built-in", "Headset"}));
    // The first number is the delay in seconds before the first sample; the list after it holds
    // the values heard, repeated for as long as the recording runs.
    Microphone::setScript("Built-in", {0.5, {0.25f, -0.25f}});
    auto clip = Microphone::Start("", false, 1, 100);
    ASSERT_NE(clip, nullptr);
    // One second at 100 samples a second: the clip has its full size from the start and recording
    // fills it in place.
    EXPECT_EQ(clip->samples.size(), 100u);
    EXPECT_TRUE(Microphone::IsRecording("Built-in"));
    EXPECT_EQ(Microphone::Start("Built-in", false, 1, 100), nullptr) << "one recording per device";
    engine.time().setTimeScale(0);
    engine.step(0.25);
    engine.step(0.25);
    EXPECT_EQ(Microphone::GetPosition(""), 0) << "no sample before 0.5 s";
    // Now 0.75 s in, 0.25 s past the first sample: 0.25 × 100 puts the position at 25, so index 30
    // still holds 0.
    engine.step(0.25);
    EXPECT_EQ(Microphone::GetPosition(""), 25);
    EXPECT_FLOAT_EQ(clip->samples[0], 0.25f);
    EXPECT_FLOAT_EQ(clip->samples[1], -0.25f);
    EXPECT_FLOAT_EQ(clip->samples[30], 0.f) << "not heard yet";
    // Four more steps reach 1.75 s, which is 1.25 s after the first sample and past the 1 s clip.
    // With two values alternating, the odd index 99 holds -0.25.
    for (int i = 0; i < 4; ++i) engine.step(0.25);
    EXPECT_FALSE(Microphone::IsRecording("")) << "a recording that does not loop ends with its clip";
    EXPECT_FLOAT_EQ(clip->samples[99], -0.25f);
    EXPECT_EQ(Microphone::Start("Elsewhere", false, 1, 100), nullptr);
}

} // namespace
} // namespace zq
