#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

struct Tint : PlayableAsset {
    explicit Tint(float v) : value(v) {}
    float value;
};

// Blends the clips' values by weight and writes what it saw.
struct TintMixer : TrackMixer {
    explicit TintMixer(std::vector<std::string>* log, float* out) : log(log), out(out) {}
    void OnGraphStart(GameObject* bound) override { log->push_back("start " + (bound ? bound->name() : "-")); }
    void ProcessFrame(GameObject*, const std::vector<TimelineClipFrame>& clips, double) override {
        float v = 0;
        for (const auto& c : clips) v += c.weight * static_cast<const Tint&>(*c.clip->asset).value;
        *out = v;
    }
    void OnGraphStop(GameObject*) override { log->push_back("stop"); }
    void OnPlayableDestroy(GameObject*) override { log->push_back("destroy"); }
    std::vector<std::string>* log;
    float* out;
};

struct Timelines : ::testing::Test {
    void SetUp() override {
        engine.scenes().createScene("main");
        auto t = std::make_shared<TimelineAsset>();
        TimelineTrack tint{"tint", TimelineTrackKind::Playable, false, {}, nullptr};
        // Two clips crossing over [1, 2): the first fades out as the second fades in.
        tint.clips.push_back({"a", 0, 2, 0, 1, std::make_shared<Tint>(10)});
        tint.clips.push_back({"b", 1, 2, 1, 0, std::make_shared<Tint>(20)});
        tint.mixer = [this] { return std::make_unique<TintMixer>(&log, &value); };
        TimelineTrack show{"show", TimelineTrackKind::Activation, false, {{"on", 0.5, 1, 0, 0, nullptr}}, nullptr};
        t->tracks = {tint, show};
        timeline = t;
    }
    std::shared_ptr<TimelineAsset> timeline;
    std::vector<std::string> log;
    float value = -1;
    // Last, so that the objects (and the mixers they end) go before the log.
    Engine engine;
};

// Two clips blended by their ease weights; an activation track shows its
// object only within its clip; play, stop and destroy reach the mixer.
TEST_F(Timelines, TwoClipsBlendedAndAnActivationTrack) {
    GameObject& host = GameObject::create("director");
    host.setActive(false);
    auto& d = host.addComponent<PlayableDirector>();
    d.playableAsset = timeline;
    GameObject& sky = GameObject::create("sky");
    GameObject& flag = GameObject::create("flag");
    EXPECT_TRUE(d.SetGenericBinding("tint", &sky));
    EXPECT_TRUE(d.SetGenericBinding("show", &flag));
    EXPECT_FALSE(d.SetGenericBinding("missing", &flag));
    int played = 0, stopped = 0;
    d.played = [&](PlayableDirector&) { ++played; };
    d.stopped = [&](PlayableDirector&) { ++stopped; };
    host.setActive(true);
    EXPECT_EQ(played, 1) << "plays on awake";
    EXPECT_DOUBLE_EQ(d.duration(), 3);
    EXPECT_FALSE(flag.activeSelf());
    struct Row {
        double step;
        float value;
        bool flagOn;
    } rows[] = {{0.75, 10, true}, {0.75, 0.5f * 10 + 0.5f * 20, false}, {0.5, 20, false}};
    for (const Row& r : rows) {
        engine.step(r.step);
        SCOPED_TRACE(d.time());
        EXPECT_FLOAT_EQ(value, r.value);
        EXPECT_EQ(flag.activeSelf(), r.flagOn);
    }
    engine.step(1.0);
    EXPECT_EQ(stopped, 1) << "wrap None: the end stops it";
    EXPECT_EQ(log, (std::vector<std::string>{"start sky", "stop", "destroy"}));
    EXPECT_FALSE(d.graphBuilt());
}

// Hold keeps the last frame; Loop wraps; Pause holds the time; Evaluate
// applies once without playing.
TEST_F(Timelines, WrapModesPauseAndEvaluate) {
    GameObject& host = GameObject::create("director");
    host.setActive(false);
    auto& d = host.addComponent<PlayableDirector>();
    d.playableAsset = timeline;
    d.playOnAwake = false;
    host.setActive(true);
    d.setTime(1.5);
    d.Evaluate();
    EXPECT_FLOAT_EQ(value, 15);
    EXPECT_EQ(d.state(), PlayState::Paused);
    d.extrapolationMode = DirectorWrapMode::Loop;
    d.Play();
    engine.step(2.0);
    EXPECT_DOUBLE_EQ(d.time(), 0.5);
    d.Pause();
    engine.step(1.0);
    EXPECT_DOUBLE_EQ(d.time(), 0.5);
    d.Resume();
    d.extrapolationMode = DirectorWrapMode::Hold;
    engine.step(5.0);
    EXPECT_DOUBLE_EQ(d.time(), 3.0);
    EXPECT_EQ(d.state(), PlayState::Playing);
}

} // namespace
} // namespace zq
