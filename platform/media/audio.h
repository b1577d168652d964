#pragma once
#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

// Where the scene is heard from. The stand-in only records that it exists.
class AudioListener : public Component {
public:
    const char* typeName() const override { return "AudioListener"; }
};

// Plays one clip at a time. The stand-in records what would play (clip, loop,
// volume, 2D/3D blend, pan) so callers and tests can read it back.
class AudioSource : public Component {
public:
    const char* typeName() const override { return "AudioSource"; }

    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    float volume = 1;
    float pitch = 1;
    float spatialBlend = 0; // 0: 2D, 1: 3D
    float panStereo = 0;
    bool mute = false;

    void Play() { playing_ = clip != nullptr; }
    void Stop() { playing_ = false; }
    void Pause() { playing_ = false; }
    bool isPlaying() const { return playing_; }

private:
    bool playing_ = false;
};

// The device's microphones; the stand-in's list is set by whoever builds the device.
class Microphone {
public:
    static std::vector<std::string> devices();
    static void setDevices(std::vector<std::string> names);
};

} // namespace zq
