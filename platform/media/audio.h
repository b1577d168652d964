#pragma once
#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/player_loop.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class Engine;
class GameTime;

// Where the scene is heard from. The stand-in only records that it exists.
class AudioListener : public Component {
public:
    const char* typeName() const override { return "AudioListener"; }
};

// One play as a device would have started it.
struct AudioPlay {
    std::string object; // the source's object
    std::string clip;   // empty when the source had no clip (nothing plays)
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    float spatialBlend = 0;
    bool mute = false;
    bool oneShot = false;
};

// Every play of an engine's sources, in order; a sink (the app's console)
// may watch them as they happen.
class AudioPlayLog {
public:
    explicit AudioPlayLog(Engine&) {}
    static AudioPlayLog& current();
    void add(AudioPlay p);
    const std::vector<AudioPlay>& plays() const { return plays_; }
    void clear() { plays_.clear(); }
    std::function<void(const AudioPlay&)> sink;

private:
    std::vector<AudioPlay> plays_;
};

// Plays one clip at a time. Its time advances in the update phase by the
// unscaled frame time × pitch (sound ignores the time scale); the clip's end
// stops it unless it loops, when time wraps. Every Play is recorded.
class AudioSource : public Component {
public:
    static constexpr Phase kTickPhase = Phase::Update;
    static constexpr const char* kTickName = "media: audio sources";
    const char* typeName() const override { return "AudioSource"; }

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0; // 0: 2D, 1: 3D
    float panStereo = 0;
    bool mute = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip over whatever plays (recorded; does not change time).
    void PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale = 1);
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    void setTime(float t) { time_ = t < 0 ? 0 : t; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void tick(const GameTime& time);
    void Advance(float unscaledDt);

private:
    void record(const std::shared_ptr<AudioClip>& c, float vol, bool oneShot);
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
};

// What a stand-in microphone hears: its first sample arrives after
// firstSampleAfter seconds of real (unscaled) time from Start; then it hears
// the samples of heard, repeated, at the recording's frequency.
struct MicrophoneScript {
    double firstSampleAfter = 0;
    std::vector<float> heard{0.f};
};

// The device's microphones. Their names come from the device settings
// (DeviceSettings::microphoneDevices); a device without a script hears
// silence from the start. Recording fills the clip Start returned as real
// time passes (each frame's start), wrapping when looping, else ending at
// the clip's end.
class Microphone {
public:
    static std::vector<std::string> devices();
    static void setScript(const std::string& device, MicrophoneScript script);
    // Null (and a warning) for a device the settings do not list, or when
    // that device already records; an empty name is the first device.
    static std::shared_ptr<AudioClip> Start(const std::string& device, bool loop, int lengthSec, int frequency);
    static void End(const std::string& device);
    static bool IsRecording(const std::string& device);
    // Samples written so far (within the clip); 0 before the first arrives.
    static int GetPosition(const std::string& device);
};

} // namespace zq
