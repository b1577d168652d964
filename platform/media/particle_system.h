#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/player_loop.h"

namespace zq {

class GameTime;

// The main module's settings, as authored.
struct ParticleSystemMain {
    float duration = 5;
    bool loop = true;
    // Seconds waited before emission. The delay is a constant curve, whose
    // multiplier is the same number (what startDelayMultiplier reads).
    float startDelay = 0;
    float startDelayMultiplier() const { return startDelay; }
    void setStartDelayMultiplier(float s) { startDelay = s; }
    float simulationSpeed = 1;
    Color startColor{1, 1, 1, 1};
    bool playOnAwake = true;
};

struct ParticleSystemEmission {
    bool enabled = true;
    float rateOverTime = 10; // particles a second of system time
};

// The engine's particle system, without particles: it keeps the system's
// clock (start delay, then duration, looping or stopping), scaled by game
// time × simulation speed, and counts what it would have emitted. Play,
// Stop, Pause and Clear reach the systems of the children too unless asked
// not to. Hiding an object stops and clears its systems; showing it again
// restarts those that play on awake.
class ParticleSystem : public Component {
public:
    static constexpr Phase kTickPhase = Phase::Update;
    static constexpr const char* kTickName = "media: particle systems";
    const char* typeName() const override { return "ParticleSystem"; }

    ParticleSystemMain main;
    ParticleSystemEmission emission;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool isPlaying() const { return state_ == State::Playing; }
    bool isPaused() const { return state_ == State::Paused; }
    bool isStopped() const { return state_ == State::Stopped; }
    bool isEmitting() const { return isPlaying() && delayLeft_ <= 0 && emission.enabled; }
    // Seconds of system time since the delay ended (within the current loop).
    float time() const { return time_; }
    // The delay still to wait before emission begins.
    float delayLeft() const { return delayLeft_; }
    // Particles emitted since the last Clear (emission rate × emitting time).
    int particleCount() const { return static_cast<int>(emitted_); }
    // How many times Play started it from stopped.
    int playCount() const { return plays_; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void tick(const GameTime& time);
    void Simulate(float dt);

private:
    enum class State { Stopped, Playing, Paused };
    template <class F>
    void forEach(bool withChildren, F f);
    void playOne();
    State state_ = State::Stopped;
    float time_ = 0, delayLeft_ = 0, emitted_ = 0;
    int plays_ = 0;
};

} // namespace zq
