/*
 * Models sound playback and microphone capture as bookkeeping, with no audio output. An
 * AudioSource logs what it is asked to play in the engine's AudioPlayLog and, while enabled, moves
 * a playback position by unscaled time. Microphone calls work on a per-engine MicrophoneState,
 * whose frame-begin system copies scripted samples into the clips that Start() handed out. Scripts
 * and recordings are keyed by device name, and an empty name passed to the recording calls means
 * the first device.
 */
#include "platform/media/audio.h"

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/media_ticker.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace zq {

AudioPlayLog& AudioPlayLog::current() { return Engine::current().extension<AudioPlayLog>(); }

// The sink runs after the entry is stored and is given the stored one, so it already finds the
// play in the log.
void AudioPlayLog::add(AudioPlay p) {
    plays_.push_back(std::move(p));
    if (sink) sink(plays_.back());
}

// A null clip is still logged, with an empty name. A one-shot is logged as not looping even on a
// looping source.
void AudioSource::record(const std::shared_ptr<AudioClip>& c, float vol, bool oneShot) {
    AudioPlay p;
    p.object = gameObject().name();
    p.clip = c ? c->name : std::string();
    p.volume = vol;
    p.pitch = pitch;
    p.loop = loop && !oneShot;
    p.spatialBlend = spatialBlend;
    p.mute = mute;
    p.oneShot = oneShot;
    AudioPlayLog::current().add(std::move(p));
}

// Restarts from 0 even when already playing. Without a clip the call is logged but nothing starts.
void AudioSource::Play() {
    record(clip, volume, false);
    time_ = 0;
    paused_ = false;
    playing_ = clip != nullptr;
}

void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    time_ = 0;
}

// Keeps time_, so UnPause() goes on from the same place; a source that is not playing does not
// become paused.
void AudioSource::Pause() {
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    playing_ = clip != nullptr;
}

// Leaves the source's own position and playing state alone. A volume of 0.5 with a scale of 0.5 is
// logged as 0.25.
void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
    record(c, volume * volumeScale, true);
}

// Since onDisable() stops the source, playOnAwake starts it from the beginning at every enable,
// not just the first.
void AudioSource::onEnable() {
    MediaTicker<AudioSource>::join(this);
    if (playOnAwake && clip) Play();
}

void AudioSource::onDisable() {
    MediaTicker<AudioSource>::leave(this);
    Stop();
}

void AudioSource::onDestroy() { MediaTicker<AudioSource>::leave(this); }

void AudioSource::tick(const GameTime& time) { Advance(time.unscaledDeltaTime()); }

// At pitch 1, a 2 second clip at 1.9 advanced by 0.3 reaches 2.2: a loop carries on at 0.2,
// otherwise the source stops and returns to 0. A clip without length does not end by itself.
void AudioSource::Advance(float unscaledDt) {
    if (!playing_ || !clip) return;
    time_ += unscaledDt * pitch;
    if (clip->length <= 0 || time_ < clip->length) return;
    if (loop) {
        time_ = std::fmod(time_, clip->length);
    } else {
        time_ = 0;
        playing_ = false;
    }
}

namespace {

struct Recording {
    std::shared_ptr<AudioClip> clip;
    bool loop = false;
    double startedAt = 0; // unscaled time
    long written = 0;     // samples written since the first one
    int position = 0;
};

// The microphones' scripts and recordings of one engine, filled at the
// start of each frame.
class MicrophoneState {
public:
    // The system's callback captures this, so the object must stay where it is and remove the
    // system when destroyed; hence no copying.
    explicit MicrophoneState(Engine& e) : engine_(e) {
        system_ = e.playerLoop().addSystem(Phase::FrameBegin, "media: microphone", [this] { fill(); });
    }
    ~MicrophoneState() { engine_.playerLoop().removeSystem(system_); }
    MicrophoneState(const MicrophoneState&) = delete;
    MicrophoneState& operator=(const MicrophoneState&) = delete;

    std::map<std::string, MicrophoneScript> scripts;
    std::map<std::string, Recording> recordings;

    void fill() {
        const double now = engine_.time().unscaledTime();
        for (auto it = recordings.begin(); it != recordings.end();) {
            if (!step(it->first, it->second, now)) it = recordings.erase(it);
            else ++it;
        }
    }

private:
    // False when a recording that does not loop has filled its clip.
    bool step(const std::string& device, Recording& r, double now) {
        // Looking up a device without a script adds a default one.
        const MicrophoneScript& script = scripts[device];
        const double heardFor = now - r.startedAt - script.firstSampleAfter;
        if (heardFor <= 0) return true;
        AudioClip& c = *r.clip;
        const long size = static_cast<long>(c.samples.size());
        // The total due is counted from the start, so rounding does not build up over frames: 0.5
        // seconds at 16000 Hz is 8000 samples, and with 7200 written this frame adds 800.
        const long due = static_cast<long>(std::floor(heardFor * c.frequency));
        // The single silent sample keeps the modulo below from dividing by zero.
        const std::vector<float>& heard = script.heard.empty() ? silence_ : script.heard;
        for (; r.written < due; ++r.written) {
            if (!r.loop && r.written >= size) break;
            // A loop overwrites its oldest samples: in a 48000 sample clip, sample 50000 lands in
            // slot 2000. Start() guarantees a size above zero.
            c.samples[static_cast<std::size_t>(r.written % size)] = heard[static_cast<std::size_t>(r.written) % heard.size()];
        }
        r.position = static_cast<int>(r.loop ? r.written % size : std::min(r.written, size));
        return r.loop || r.written < size;
    }

    Engine& engine_;
    PlayerLoop::SystemId system_ = 0;
    const std::vector<float> silence_{0.f};
};

MicrophoneState& micState() { return Engine::current().extension<MicrophoneState>(); }

std::string deviceOrFirst(const std::string& device) {
    if (!device.empty()) return device;
    const auto& names = Engine::current().device().microphoneDevices;
    return names.empty() ? std::string() : names.front();
}

} // namespace

std::vector<std::string> Microphone::devices() {
    Engine* e = Engine::tryCurrent();
    return e ? e->device().microphoneDevices : std::vector<std::string>{};
}

// The script is looked up on every fill, so a new one also affects a recording already running.
void Microphone::setScript(const std::string& device, MicrophoneScript script) {
    micState().scripts[device] = std::move(script);
}

std::shared_ptr<AudioClip> Microphone::Start(const std::string& device, bool loop, int lengthSec, int frequency) {
    const std::string name = deviceOrFirst(device);
    const auto names = devices();
    if (name.empty() || std::find(names.begin(), names.end(), name) == names.end()) {
        EngineLog::instance().warning("Microphone.Start: no device " + device);
        return nullptr;
    }
    if (lengthSec <= 0 || frequency <= 0) {
        EngineLog::instance().warning("Microphone.Start: length and frequency must be positive");
        return nullptr;
    }
    auto& state = micState();
    if (state.recordings.count(name)) {
        EngineLog::instance().warning("Microphone.Start: " + name + " is already recording");
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = "Microphone";
    clip->channels = 1;
    clip->frequency = frequency;
    clip->length = static_cast<float>(lengthSec);
    // The buffer gets its full size up front, silent until filled. Widening before the
    // multiplication avoids int overflow for long recordings.
    clip->samples.assign(static_cast<std::size_t>(lengthSec) * static_cast<std::size_t>(frequency), 0.f);
    Recording r;
    r.clip = clip;
    r.loop = loop;
    r.startedAt = Engine::current().time().unscaledTime();
    state.recordings[name] = std::move(r);
    // The caller shares this clip with the recording, so its samples keep filling in as frames
    // pass.
    return clip;
}

// Only the recording is dropped; the caller's clip keeps what was written.
void Microphone::End(const std::string& device) {
    if (!Engine::tryCurrent()) return;
    micState().recordings.erase(deviceOrFirst(device));
}

bool Microphone::IsRecording(const std::string& device) {
    if (!Engine::tryCurrent()) return false;
    return micState().recordings.count(deviceOrFirst(device)) != 0;
}

// Returns 0 once a recording that does not loop is full, because fill() has then removed it.
int Microphone::GetPosition(const std::string& device) {
    if (!Engine::tryCurrent()) return 0;
    auto& recs = micState().recordings;
    auto it = recs.find(deviceOrFirst(device));
    return it == recs.end() ? 0 : it->second.position;
}

} // namespace zq
