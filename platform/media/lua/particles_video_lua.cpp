/*
 * Lets Lua scripts run particle systems and video players. Properties reach into the live
 * component on each access, so a script's write takes hold there directly and no copy of the
 * settings is kept on the Lua side. Script callbacks are wrapped to fit the component's own
 * callback type.
 */
#include "platform/lua/lua_bind.h"
#include "platform/media/lua/media_lua_classes.h"
#include "platform/media/particle_system.h"
#include "platform/media/video_player.h"

namespace zq {

// Play, Stop, Pause and Clear take a flag that is true when left out, so ps:Stop() equals
// ps:Stop(true); Simulate has no defaults. The play state, time and particle count have getters
// only. The start delay has two names: startDelay uses the field itself, startDelayMultiplier the
// main module's accessor pair.
void bindParticlesAndVideoLua(lua::LuaState& state) {
    using namespace lua;
    // The main and emission modules' settings are the system's own
    // properties here (a module is a view of its system, not a value).
    ClassBuilder<ParticleSystem>(state, "ParticleSystem")
        .base<Component>()
        .method<&ParticleSystem::Play>("Play", defaults(true))
        .method<&ParticleSystem::Stop>("Stop", defaults(true))
        .method<&ParticleSystem::Pause>("Pause", defaults(true))
        .method<&ParticleSystem::Clear>("Clear", defaults(true))
        .method<&ParticleSystem::Simulate>("Simulate")
        .property<&ParticleSystem::isPlaying>("isPlaying")
        .property<&ParticleSystem::isPaused>("isPaused")
        .property<&ParticleSystem::isStopped>("isStopped")
        .property<&ParticleSystem::isEmitting>("isEmitting")
        .property<&ParticleSystem::time>("time")
        .property<&ParticleSystem::particleCount>("particleCount")
        .property(
            "duration", [](ParticleSystem& p) { return p.main.duration; },
            [](ParticleSystem& p, float v) { p.main.duration = v; })
        .property(
            "loop", [](ParticleSystem& p) { return p.main.loop; }, [](ParticleSystem& p, bool v) { p.main.loop = v; })
        .property(
            "startDelay", [](ParticleSystem& p) { return p.main.startDelay; },
            [](ParticleSystem& p, float v) { p.main.startDelay = v; })
        .property(
            "startDelayMultiplier", [](ParticleSystem& p) { return p.main.startDelayMultiplier(); },
            [](ParticleSystem& p, float v) { p.main.setStartDelayMultiplier(v); })
        .property(
            "simulationSpeed", [](ParticleSystem& p) { return p.main.simulationSpeed; },
            [](ParticleSystem& p, float v) { p.main.simulationSpeed = v; })
        .property(
            "startColor", [](ParticleSystem& p) { return p.main.startColor; },
            [](ParticleSystem& p, Color c) { p.main.startColor = c; })
        .property(
            "playOnAwake", [](ParticleSystem& p) { return p.main.playOnAwake; },
            [](ParticleSystem& p, bool v) { p.main.playOnAwake = v; })
        .property(
            "emissionEnabled", [](ParticleSystem& p) { return p.emission.enabled; },
            [](ParticleSystem& p, bool v) { p.emission.enabled = v; });
    // The frame number is cast to double, Lua's usual number type, which holds whole numbers
    // exactly up to 2^53. Writing time goes through setTime, while url and playbackSpeed are plain
    // fields. Reading loopPointReached gives a default Value whatever was assigned, so a script
    // cannot fetch the present handler to chain it.
    ClassBuilder<VideoPlayer>(state, "VideoPlayer")
        .base<Component>()
        .method<&VideoPlayer::Play>("Play")
        .method<&VideoPlayer::Pause>("Pause")
        .method<&VideoPlayer::Stop>("Stop")
        .property<&VideoPlayer::isPlaying>("isPlaying")
        .property<&VideoPlayer::isPaused>("isPaused")
        .property<&VideoPlayer::time>("time", [](VideoPlayer& v, double t) { v.setTime(t); })
        .property("frame", [](VideoPlayer& v) { return static_cast<double>(v.frame()); })
        .property<&VideoPlayer::length>("length")
        .field<&VideoPlayer::url>("url")
        .field<&VideoPlayer::isLooping>("isLooping")
        .field<&VideoPlayer::playOnAwake>("playOnAwake")
        .field<&VideoPlayer::playbackSpeed>("playbackSpeed")
        .property("clip", [](VideoPlayer& v) { return v.clip; },
                  [](VideoPlayer& v, std::shared_ptr<VideoClip> c) { v.clip = std::move(c); })
        .property("loopPointReached", [](VideoPlayer&) { return Value(); },
                  [](VideoPlayer& v, Delegate<void(VideoPlayer*)> d) {
                      // The delegate is captured by value because the handler outlives this setter
                      // call. The script function gets a pointer to the player that looped, so one
                      // function can serve several players.
                      v.loopPointReached = [d](VideoPlayer& self) { d(&self); };
                  });
}

} // namespace zq
