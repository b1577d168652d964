/*
 * Keeps the playback clock of a clip. Play, Pause and Stop set the state, and the ticker joined
 * while the component is enabled drives Advance, which moves the time and handles the clip's end.
 */
#include "platform/media/video_player.h"

#include "platform/base/clock.h"
#include "platform/media/media_ticker.h"

#include <cmath>

namespace zq {

void VideoPlayer::Play() {
    if (playing_) return;
    // Resuming from a pause keeps the time and does not count as another play.
    if (!paused_) {
        time_ = 0;
        ++plays_;
    }
    paused_ = false;
    playing_ = clip != nullptr || !url.empty();
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void VideoPlayer::Stop() {
    playing_ = paused_ = false;
    time_ = 0;
}

long VideoPlayer::frame() const {
    if (!clip || clip->frameRate <= 0) return 0;
    return static_cast<long>(std::floor(time_ * clip->frameRate));
}

void VideoPlayer::onEnable() {
    MediaTicker<VideoPlayer>::join(this);
    if (playOnAwake) Play();
}

void VideoPlayer::onDisable() {
    MediaTicker<VideoPlayer>::leave(this);
    Stop();
}

void VideoPlayer::onDestroy() { MediaTicker<VideoPlayer>::leave(this); }

void VideoPlayer::tick(const GameTime& time) { Advance(time.unscaledDeltaTime()); }

void VideoPlayer::Advance(double dt) {
    if (!playing_) return;
    time_ += dt * playbackSpeed;
    const double len = length();
    // A URL without a clip has length 0 and so runs on with no end.
    if (len <= 0 || time_ < len) return;
    if (isLooping) {
        // Keeps the overshoot: 10.25 s in a 10 s clip becomes 0.25.
        time_ = std::fmod(time_, len);
    } else {
        time_ = len;
        playing_ = false;
    }
    // Called last, with time and state settled, so the handler can itself call Play or Stop.
    if (loopPointReached) loopPointReached(*this);
}

} // namespace zq
