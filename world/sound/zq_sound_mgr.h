#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/media/audio.h"
#include "world/sound/audio_source_info.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zq {

// The sound service: music on one 2D source, ambience on another, effect
// sounds on pooled sound objects (one record per sound name, objects reused
// once the sweep has found them finished, destroyed after 30 idle seconds),
// lowering and raising music and ambience, a remembered pair, mute, and the
// player's voice recorded into a compressed Base64 text and played back
// from one. Clips load through ZqResMgr as resource type Sound.
class ZqSoundMgr : public Component, public ComponentInstance<ZqSoundMgr> {
public:
    static constexpr float sfxObjectLifeTime = 30;
    static constexpr int HEADER_SIZE = 44, RECORD_TIME = 10, RECORD_RATE = 8000;
    // The tween id of music and ambience fades.
    static constexpr const char* kVolumeTweenId = "PlayVolumeChange";
    // A voice text inflates to at most this (a recording is 160,044 bytes).
    static constexpr std::size_t kMaxRecordBytes = 1u << 20;
    // How long StartRecord waits, frame by frame, for the first sample.
    static constexpr double kFirstSampleWait = 1.0;

    const char* typeName() const override { return "ZqSoundMgr"; }
    void awake() override;
    void update() override;
    void fixedUpdate() override { SweepSfx(); }

    float tarFactor = 0.3f;

    bool isSoundOn() const { return _isSoundOn; }
    void setIsSoundOn(bool on) { _isSoundOn = on; }
    bool isBgmOn() const { return _isBgmOn && _isSoundOn; }
    void setIsBgmOn(bool on);
    bool isSfxOn() const { return _isSfxOn && _isSoundOn; }
    void setIsSfxOn(bool on);
    float bgmVolumePercent() const { return _bgmVolumePercent; }
    void setBgmVolumePercent(float v);
    float sfxVolumePercent() const { return _sfxVolumePercent; }
    void setSfxVolumePercent(float v);
    AudioListener* listener();

    void PlayBgm(const std::string& soundName, bool loop = true, bool needCached = true);
    void StopBgm();
    void ResumeBgm();
    void ClearCurrentBgm() { StopBgm(); }
    bool IsBgmPlaying() const;
    float GetBgmLen() const { return _bgmAudioClip ? _bgmAudioClip->length : 0.f; }
    void PlayESfx(const std::string& soundName, bool isLoop = true, float volume = 1);
    void StopESfx();
    void PlayBgmAndESfx(const std::optional<std::string>& bgmName, const std::optional<std::string>& eSfxName,
                        bool needCached, bool isBgmLoop = true, bool isESfxLoop = true, float volume = 1);
    void PlayCachedBgmAndESfx();
    void PlayVolumeChange(int type, float duration, bool isLow = true);
    void PlayBgmAndEnvChange(float duration = 0.3f, bool isLow = true);

    // The record of the sound, or null while its clip is still loading.
    AudioSourceInfoPtr PlaySfx(const std::string& soundName, bool isLoop = false, float volume = 1, float speed = 1,
                               int repeatType = 1, int group = 0, float fixedTime = -1, bool is2D = true);
    void StopSfx(const std::string& soundName);
    void PauseAllSfx();
    void ResumeAllSfx();
    void StopAllSfx();
    void ClearAllSfx();
    void Clear();
    static void Destroy();
    void PreLoadSound(const std::vector<std::string>& listSoundName, std::function<void()> onFinished = {});
    void SetMute(bool isMute);
    // Expires idle sound objects, one emptied record a call.
    void SweepSfx();

    bool HasMic() const { return !micArray_.empty(); }
    void StartRecord();
    void StopRecord();
    std::optional<std::string> GetBase64String();
    void PlayRecord(const std::optional<std::string>& baseStr);
    void PlayRecordAudio(const std::shared_ptr<AudioClip>& clip);

    AudioSource* bgmAudioSource() const { return bgmAudioSource_.get(); }
    AudioSource* esAudioSource() const { return esAudioSource_.get(); }
    const std::vector<std::string>& micArray() const { return micArray_; }
    const std::string& bgmName() const { return _bgmName; }
    const std::string& esName() const { return _esName; }
    bool hasChangeVol() const { return _hasChangeVol; }
    const std::map<std::string, AudioSourceInfoPtr>& pool() const { return _poolSfx; }
    const std::vector<std::string>& loadingSound() const { return loadingSound_; }
    const std::vector<std::string>& loadingBgmList() const { return _loadingBgmList; }
    bool recording() const { return static_cast<bool>(audioClip_); }
    std::size_t recordingObjects() const { return recordObjects_.size(); }

private:
    void playOn(const AudioSourceInfoPtr& info, bool isLoop, float volume, float speed, int repeatType,
                float fixedTime, bool is2D);
    GameObject& makeSoundObject(const std::shared_ptr<AudioClip>& clip);
    static void resetSource(AudioSource& s);
    // The play step's last part: pitch, volume by the effect volume, loop,
    // 2D or 3D, the effect mute flag, play.
    void startSource(AudioSource& s, bool isLoop, float volume, float speed, bool is2D);
    AudioSourceInfoPtr makeRecord(const std::shared_ptr<AudioClip>& clip, const std::string& name, float volume,
                                  float speed, int group);
    // The load of an effect-sound clip (marks it loading; every waiter of the
    // name hears when it ends, with the clip or without).
    void loadSfx(const std::string& name, bool forceAsync,
                 std::function<void(const std::shared_ptr<AudioClip>&)> delivered);
    void finishSfxLoad(const std::string& name);
    void playRecordClip(const std::shared_ptr<AudioClip>& clip, bool isLoop, float volume, float speed, bool is2D);
    static float now();

    bool _isSoundOn = true, _isBgmOn = true, _isSfxOn = true;
    float _bgmVolumePercent = 1, _sfxVolumePercent = 1;
    bool _isBgmMute = false, isSfxMute = false;
    Ref<AudioListener> _listener;
    Ref<AudioSource> bgmAudioSource_, esAudioSource_;
    std::string _bgmName;
    std::shared_ptr<AudioClip> _bgmAudioClip;
    std::vector<std::string> _loadingBgmList, _loadedBgmList, _needUnloadWhenLoadDoneBgmList;
    std::string _esName;
    std::shared_ptr<AudioClip> _esAudioClip;
    bool _hasChangeVol = false;
    std::optional<std::string> _cachedBgmName, _cachedESfxName;
    bool _cachedVolChange = false;
    std::vector<std::string> loadingSound_;
    std::map<std::string, std::vector<std::function<void()>>> sfxLoadWaiters_;
    std::map<std::string, AudioSourceInfoPtr> _poolSfx;
    std::shared_ptr<AudioClip> audioClip_;
    std::vector<std::string> micArray_;
    bool waitingFirstSample_ = false;
    double recordStartedAt_ = 0;
    std::vector<Ref<GameObject>> recordObjects_;
};

} // namespace zq
