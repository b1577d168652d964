#pragma once
#include "platform/engine/component.h"
#include "platform/engine/player_loop.h"
#include "platform/engine/video_clip.h"

#include <functional>
#include <memory>
#include <string>

namespace zq {

class GameTime;

// The engine's video player without pictures: a clip (or a URL standing for
// one) whose time runs by the unscaled frame time × playbackSpeed while
// playing. At the clip's end it wraps when looping, else it stops; either
// way loopPointReached is called. Frames shown are counted by the clip's rate.
class VideoPlayer : public Component {
public:
    static constexpr Phase kTickPhase = Phase::Update;
    static constexpr const char* kTickName = "media: video players";
    const char* typeName() const override { return "VideoPlayer"; }

    std::shared_ptr<VideoClip> clip;
    std::string url;
    bool isLooping = false;
    bool playOnAwake = true;
    float playbackSpeed = 1;
    std::function<void(VideoPlayer&)> loopPointReached;

    void Play();
    void Pause();
    void Stop();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    void setTime(double t) { time_ = t < 0 ? 0 : t; }
    long frame() const;
    double length() const { return clip ? clip->length : 0; }
    int plays() const { return plays_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void tick(const GameTime& time);
    void Advance(double unscaledDt);

private:
    bool playing_ = false, paused_ = false;
    double time_ = 0;
    int plays_ = 0;
};

} // namespace zq
