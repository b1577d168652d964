#pragma once
#include "platform/base/clock.h"
#include "platform/base/main_thread.h"
#include "platform/base/random.h"
#include "platform/engine/player_loop.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/scene.h"
#include "platform/engine/settings.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace zq {

class Component;
class GameObject;
namespace detail {
class ComponentRegistry;
class RoutineRunner;
class DestroyQueue;
// One address per extension type, the same in every translation unit.
template <class T>
struct ExtensionKey {
    static inline const char id = 0;
};
} // namespace detail

struct EngineOptions {
    // Null: the steady clock and the system's date, time and time zone.
    std::shared_ptr<RealClock> realClock;
    std::shared_ptr<WallClock> wallClock;
    std::uint32_t seed = 0x5eed1234u;
};

// When run() stops: after a number of frames, after seconds of real time, or
// when a predicate (checked after each frame) holds; whichever comes first.
// Values below 0 (and an empty predicate) do not limit.
struct RunLimits {
    std::int64_t frames = -1;
    double seconds = -1;
    std::function<bool()> stopWhen;
};

// The engine stand-in: one live at a time, made by the app (and by each test)
// on the main thread, which it binds. It owns the scenes, the player loop,
// the clocks and the device facts. Destroying it destroys every object
// (onDisable, onDestroy) and ends every routine.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static Engine* tryCurrent();

    GameTime& time() { return time_; }
    RealClock& realClock() { return *realClock_; }
    WallClock& wallClock() { return *wallClock_; }
    void setRealClock(std::shared_ptr<RealClock> c);
    void setWallClock(std::shared_ptr<WallClock> c);
    double realtimeSinceStartup() const { return realClock_->secondsSinceStart(); }
    Random& random() { return random_; }

    SceneManager& scenes() { return *scenes_; }
    PlayerLoop& playerLoop() { return loop_; }
    // Work posted from any thread, run at the start of the next frame.
    MainThreadQueue& mainThreadQueue() { return queue_; }

    ScreenSettings& screen() { return screen_; }
    InputSettings& input() { return input_; }
    PhysicsSettings& physics() { return physics_; }
    ApplicationSettings& application() { return application_; }
    DeviceSettings& device() { return device_; }
    TextureStreamingSettings& textureStreaming() { return textureStreaming_; }
    // The key-value preference store, read on first use from "prefs.dat" in
    // application().persistentDataPath; written by its Save() and, when it
    // has unsaved changes, when the engine shuts down.
    PlayerPrefs& prefs() { return *prefs_; }

    // Runs exactly one frame whose real frame time is unscaledDt seconds (the
    // game frame time is that times the time scale); a negative or non-finite
    // one is refused (std::invalid_argument). The fixed steps of a frame cover
    // at most maximumDeltaTime of game time (times a time scale above 1);
    // game time beyond that is skipped by the fixed steps.
    void step(double unscaledDt);
    // Runs frames in real time at application().targetFrameRate (as fast as
    // possible when it is 0 or below) until a limit or requestStop(). The
    // frame time is capped at maximumDeltaTime. Returns the frames run.
    std::int64_t run(const RunLimits& limits);
    void requestStop() { stopRequested_ = true; }
    double maximumDeltaTime() const { return maxDelta_; }
    void setMaximumDeltaTime(double s) { maxDelta_ = s; }

    // Sets application().isFocused and calls onApplicationFocus(focus) on every
    // enabled component of an active object.
    void sendApplicationFocus(bool focus);
    // Sets application().isPaused and calls onApplicationPause(paused) on every
    // enabled component of an active object (the device sends the app to the
    // background, or brings it back).
    void sendApplicationPause(bool paused);

    // State a stand-in keeps per engine (the 2D physics world): made as T(engine)
    // on first use, destroyed with the engine once every object is gone (in the
    // reverse order of their making), so components may hold it by reference.
    template <class T>
    T& extension() {
        if (T* found = findExtension<T>()) return *found;
        auto made = std::make_shared<T>(*this);
        T& ref = *made;
        extensions_.push_back({&detail::ExtensionKey<T>::id, std::move(made)});
        return ref;
    }
    // The extension when it has been made, else null.
    template <class T>
    T* findExtension() const {
        for (const auto& e : extensions_)
            if (e.key == &detail::ExtensionKey<T>::id) return static_cast<T*>(e.object.get());
        return nullptr;
    }

    // Changes whenever the shape of the scene graph may have changed, for code
    // that keeps what it derived from it: an object moved to another parent,
    // another sibling place or another scene, a tree instantiated, a
    // component added, enabled, disabled or destroyed, an object destroyed.
    // Field changes of components and active flags are not counted.
    std::uint64_t structureVersion() const { return structureVersion_; }
    void noteStructureChange() { ++structureVersion_; }
    // Changes whenever a rectangle's layout may have changed: a UI
    // rectangle's anchors, pivot, size or position, a Transform's scale.
    std::uint64_t layoutVersion() const { return layoutVersion_; }
    void noteLayoutChange() { ++layoutVersion_; }

    // Internal services used by components and objects.
    detail::ComponentRegistry& registry() { return *registry_; }
    detail::RoutineRunner& routines() { return *routines_; }
    detail::DestroyQueue& destroyQueue() { return *destroys_; }

private:
    void runPhase(Phase p);
    long fixedStepBudget(double fixedDt) const;

    GameTime time_;
    std::shared_ptr<RealClock> realClock_;
    std::shared_ptr<WallClock> wallClock_;
    Random random_;
    PlayerLoop loop_;
    MainThreadQueue queue_;
    ScreenSettings screen_;
    TextureStreamingSettings textureStreaming_;
    InputSettings input_;
    PhysicsSettings physics_;
    ApplicationSettings application_;
    DeviceSettings device_;
    std::unique_ptr<detail::ComponentRegistry> registry_;
    std::unique_ptr<detail::RoutineRunner> routines_;
    std::unique_ptr<detail::DestroyQueue> destroys_;
    std::unique_ptr<SceneManager> scenes_;
    std::unique_ptr<PlayerPrefs> prefs_ = std::make_unique<PlayerPrefs>();
    struct Extension {
        const void* key;
        std::shared_ptr<void> object;
    };
    std::vector<Extension> extensions_;
    bool stopRequested_ = false;
    double maxDelta_ = 1.0 / 3.0;
    std::uint64_t structureVersion_ = 1;
    std::uint64_t layoutVersion_ = 1;
};

} // namespace zq
