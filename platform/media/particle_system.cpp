/*
 * Runs a particle system as a clock and a counter. While enabled it is joined to the shared
 * ticker, whose tick feeds game time to Simulate; that spends the start delay first, then advances
 * the emitted count and the clock, and does nothing unless the state is Playing.
 */
#include "platform/media/particle_system.h"

#include "platform/base/clock.h"
#include "platform/engine/game_object.h"
#include "platform/media/media_ticker.h"

#include <cmath>

namespace zq {

template <class F>
void ParticleSystem::forEach(bool withChildren, F f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject().getComponentsInChildren<ParticleSystem>(true)) f(*p);
}

// Resuming from a pause keeps the clock and the remaining delay, while a start from stopped resets
// both. Neither touches the emitted count.
void ParticleSystem::playOne() {
    if (state_ == State::Paused) {
        state_ = State::Playing;
        return;
    }
    if (state_ == State::Playing) return;
    state_ = State::Playing;
    time_ = 0;
    delayLeft_ = main.startDelay;
    ++plays_;
}

void ParticleSystem::Play(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& p) { p.playOne(); });
}
void ParticleSystem::Stop(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& p) { p.state_ = State::Stopped; });
}
void ParticleSystem::Pause(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& p) {
        if (p.state_ == State::Playing) p.state_ = State::Paused;
    });
}
void ParticleSystem::Clear(bool withChildren) {
    forEach(withChildren, [](ParticleSystem& p) { p.emitted_ = 0; });
}

void ParticleSystem::onEnable() {
    MediaTicker<ParticleSystem>::join(this);
    if (main.playOnAwake) playOne();
}

void ParticleSystem::onDisable() {
    MediaTicker<ParticleSystem>::leave(this);
    state_ = State::Stopped;
    emitted_ = 0;
}

void ParticleSystem::onDestroy() { MediaTicker<ParticleSystem>::leave(this); }

void ParticleSystem::tick(const GameTime& time) { Simulate(time.deltaTime()); }

void ParticleSystem::Simulate(float dt) {
    if (state_ != State::Playing) return;
    float t = dt * main.simulationSpeed;
    if (delayLeft_ > 0) {
        // A step longer than the delay passes its rest on to emission: with 0.5 left and t = 0.8,
        // 0.3 remains, which at a rate of 10 adds 3 particles.
        const float used = t < delayLeft_ ? t : delayLeft_;
        delayLeft_ -= used;
        t -= used;
        if (t <= 0) return;
    }
    if (emission.enabled) emitted_ += t * emission.rateOverTime;
    time_ += t;
    if (time_ >= main.duration) {
        // The remainder carries into the next loop, so 5.2 with a duration of 5 becomes 0.2. A
        // zero duration takes the stopping branch even when looping, since fmod by zero gives NaN.
        if (main.loop && main.duration > 0) time_ = std::fmod(time_, main.duration);
        else {
            time_ = main.duration;
            state_ = State::Stopped;
        }
    }
}

} // namespace zq
