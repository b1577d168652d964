/*
 * Plays music, ambience and pooled effect sounds, and turns voice recordings into text and back.
 * Music and ambience each have one source on the manager's own object, made in awake() before
 * anything can play. Effects have one record per sound name, which holds the clip and a list of
 * scene objects; plays add or reuse objects, and SweepSfx retires them and finally the record.
 * Clips arrive through callbacks, perhaps frames later, so the lists of loading names decide
 * whether a delivery is played, dropped or waited for. Each record's clip hold is given back once,
 * when the record goes.
 */
#include "world/sound/zq_sound_mgr.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/wav_decoder.h"
#include "platform/media/tween_manager.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/assets/zq_res_type.h"
#include "resources/codec/codec_error.h"
#include "resources/codec/zq_base64.h"
#include "resources/codec/zq_zlib_util.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "world/sound/zq_util_sound.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zq {

namespace {

constexpr std::int32_t kSound = static_cast<std::int32_t>(ZqFw::ZqResType::Sound);

void warn(const std::string& text) { EngineLog::instance().warning(text); }

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
// Takes out the first match only, so a name listed twice keeps its other entry; a name not listed
// changes nothing.
void removeOne(std::vector<std::string>& v, const std::string& s) {
    if (auto it = std::find(v.begin(), v.end(), s); it != v.end()) v.erase(it);
}

void unload(const std::string& name) {
    if (ZqResMgr* res = ZqResMgr::Instance()) res->Unload(kSound, name);
}

// A clip load whose failure gives its hold back at once.
void loadClip(const std::string& name, bool forceAsync, std::function<void(const std::shared_ptr<AudioClip>&)> ok,
              std::function<void(const std::string&)> failed) {
    // Without a resource manager no hold was taken, so the failure is reported directly and
    // nothing is released.
    ZqResMgr* res = ZqResMgr::Instance();
    if (!res) {
        failed("there is no ZqResMgr");
        return;
    }
    // The outer step captures by reference and must therefore run before loadClip returns. The ok
    // callback is copied into the load, because the delivery can come after this frame is gone.
    AddressableAssetManager::LoadReleasingOnFailure(
        ZqResMgr::GetResPathByTypeAndName(kSound, name),
        [&](const AddressableAssetManager::TextAction& failStep) {
            return res->LoadAsset(
                kSound, name, {}, [ok](const std::shared_ptr<Asset>& a) { ok(exactAs<AudioClip>(a)); }, failStep,
                forceAsync);
        },
        failed);
}

// A delivered clip goes onto the source; without one the source plays
// whatever it held.
void playDelivered(AudioSource* src, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    // The source may have been destroyed while the clip was loading.
    if (!src) return;
    if (clip) {
        src->clip = clip;
        src->volume = volume;
        src->loop = loop;
    }
    src->Play();
}

// WAV numbers are little-endian, so the low byte goes first whatever the host: 0x1234 is written
// as 34 12.
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
}
// Copies exactly four characters and no terminator, so the tag must have at least four.
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// The clip as a 16-bit PCM WAV file: the whole clip, silence after a stop included.
std::vector<std::uint8_t> wavBytes(const AudioClip& clip) {
    // A channel count of zero would write a block size of zero into the header, so it counts as
    // mono.
    const int channels = clip.channels > 0 ? clip.channels : 1;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(ZqSoundMgr::HEADER_SIZE + dataBytes);
    putTag(out, "RIFF");
    // The RIFF size leaves out its own tag and size field: the header has 44 bytes, less those 8
    // gives 36. With 8000 samples the data is 16000 bytes, this field 16036 and the file 16044.
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);
    put16(out, static_cast<std::uint16_t>(channels));
    put32(out, static_cast<std::uint32_t>(clip.frequency));
    // Bytes per second, then bytes per sample frame: mono at 8000 Hz gives 16000 and 2.
    put32(out, static_cast<std::uint32_t>(clip.frequency * channels * 2));
    put16(out, static_cast<std::uint16_t>(channels * 2));
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (float s : clip.samples) {
        // Without the clamp a sample of 1.5 would scale to about 49150 and not fit 16 bits. In
        // range, 0.5 becomes 16384 and -1 becomes -32767.
        const float c = std::clamp(s, -1.f, 1.f);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.f))));
    }
    return out;
}

} // namespace

// Clock for replay limits and object life times; the microphone timeout uses the unscaled time
// instead.
float ZqSoundMgr::now() { return static_cast<float>(Engine::current().time().time()); }

// Keeps a listener that is already on the object and adds one only if there is none. The
// microphone names are a snapshot taken here.
void ZqSoundMgr::awake() {
    SetInstance(this);
    GameObject& obj = gameObject();
    if (!obj.getComponent<AudioListener>()) obj.addComponent<AudioListener>();
    _listener = Ref<AudioListener>(obj.getComponent<AudioListener>());
    auto makeSource = [&] {
        AudioSource& s = obj.addComponent<AudioSource>();
        s.playOnAwake = false;
        s.loop = true;
        s.spatialBlend = 0;
        s.panStereo = 0;
        return Ref<AudioSource>(s);
    };
    bgmAudioSource_ = makeSource();
    esAudioSource_ = makeSource();
    micArray_ = Microphone::devices();
    ZqUtilSound::InstallOpenSoundHook();
}

// Finds the listener again if the kept reference has gone empty, and switches it on if something
// disabled it. Returns null when the object has none.
AudioListener* ZqSoundMgr::listener() {
    if (!_listener.get()) _listener = Ref<AudioListener>(gameObject().getComponent<AudioListener>());
    AudioListener* l = _listener.get();
    if (l && !l->enabled()) l->setEnabled(true);
    return l;
}

// --- switches and volumes ---------------------------------------------------

void ZqSoundMgr::setIsBgmOn(bool on) {
    // Only a change acts, so setting the same value again neither stops nor restarts the music.
    const bool was = _isBgmOn;
    _isBgmOn = on;
    if (was && !on) StopBgm();
    else if (!was && on) ResumeBgm();
}

void ZqSoundMgr::setIsSfxOn(bool on) {
    if (_isSfxOn && !on) StopAllSfx();
    _isSfxOn = on;
}

void ZqSoundMgr::setBgmVolumePercent(float v) {
    _bgmVolumePercent = std::clamp(v, 0.f, 1.f);
    if (AudioSource* s = bgmAudioSource_.get()) s->volume = _bgmVolumePercent;
    // A volume of 0.01 or less counts as off: 0.005 stops the music, and a later 0.5 switches it
    // on again.
    setIsBgmOn(_bgmVolumePercent > 0.01f);
}

void ZqSoundMgr::setSfxVolumePercent(float v) {
    _sfxVolumePercent = std::clamp(v, 0.f, 1.f);
    // Playing objects are rescaled from the volume the record was made with, not from that of
    // their own play: a record volume of 0.8 at 0.5 gives 0.4.
    for (auto& [name, info] : _poolSfx)
        for (auto& ref : info->listSfxObject)
            if (GameObject* g = ref.get())
                if (auto* s = g->getComponent<AudioSource>(); s && s->isPlaying()) s->volume = _sfxVolumePercent * info->volume;
    if (AudioSource* s = esAudioSource_.get()) s->volume = _sfxVolumePercent;
    // The old switch value is tested before it is overwritten, so the stop happens only on the
    // step from on to off.
    if (_sfxVolumePercent <= 0.01f && _isSfxOn) StopAllSfx();
    _isSfxOn = _sfxVolumePercent > 0.01f;
}

void ZqSoundMgr::SetMute(bool isMute) {
    // The flag is kept as well as applied, because startSource copies it to objects that start
    // later.
    _isBgmMute = isSfxMute = isMute;
    if (AudioSource* s = bgmAudioSource_.get()) s->mute = isMute;
    if (AudioSource* s = esAudioSource_.get()) s->mute = isMute;
    for (auto& [name, info] : _poolSfx)
        for (auto& ref : info->listSfxObject)
            if (GameObject* g = ref.get())
                if (auto* s = g->getComponent<AudioSource>()) s->mute = isMute;
}

// --- music and ambience -----------------------------------------------------

void ZqSoundMgr::PlayBgm(const std::string& soundName, bool loop, bool /*needCached*/) {
    // A fade still running would go on writing the volume over the one the new music starts with.
    if (TweenManager* tweens = TweenManager::current()) tweens->Kill(kVolumeTweenId, false);
    if (!_isSoundOn) return;
    if (soundName != _bgmName) {
        // StopBgm works on _bgmName, so it must run before the new name is stored.
        StopBgm();
        const float volume = _bgmVolumePercent;
        // List and name are set before the load starts, so a delivery or failure within the call
        // already finds them.
        _loadingBgmList.push_back(soundName);
        _bgmName = soundName;
        Ref<ZqSoundMgr> self(this);
        loadClip(
            soundName, false,
            [self, soundName, volume, loop](const std::shared_ptr<AudioClip>& clip) {
                ZqSoundMgr* me = self.get();
                if (!me) return;
                removeOne(me->_loadingBgmList, soundName);
                // The music was stopped while loading, so this delivery only returns its hold.
                // Asking for A, B and A again before anything arrives marks A and B; the first A
                // to arrive uses up the mark and the second one plays.
                if (contains(me->_needUnloadWhenLoadDoneBgmList, soundName)) {
                    unload(soundName);
                    removeOne(me->_needUnloadWhenLoadDoneBgmList, soundName);
                    return;
                }
                // From here on StopBgm can release the hold directly.
                me->_loadedBgmList.push_back(soundName);
                if (clip) me->_bgmAudioClip = clip;
                playDelivered(me->bgmAudioSource_.get(), clip, volume, loop);
                // The new music starts unlowered, so the next lowering must not be taken for a
                // repeat.
                me->_hasChangeVol = false;
            },
            [self, soundName](const std::string& why) {
                ZqSoundMgr* me = self.get();
                warn("ZqSoundMgr.PlayBgm: " + soundName + " did not load: " + why);
                if (!me) return;
                // The hold is back already; the name is neither loading nor current.
                removeOne(me->_loadingBgmList, soundName);
                removeOne(me->_needUnloadWhenLoadDoneBgmList, soundName);
                // A newer request may be current by now, and a late failure of the old one must
                // not clear it.
                if (me->_bgmName == soundName) me->_bgmName.clear();
            });
    } else {
        EngineLog::instance().info("-------");
        PlayVolumeChange(1, 0.3f, false);
    }
    // Tested after the load has started: with the switch off StopBgm marks the loading name, and
    // the delivery then returns the hold without playing.
    if (!isBgmOn()) StopBgm();
}

// A name still loading cannot be released yet, so it is marked for its delivery; a loaded one is
// released now. A name in neither list has nothing to give back and stays as it is.
void ZqSoundMgr::StopBgm() {
    if (AudioSource* s = bgmAudioSource_.get()) s->Stop();
    if (contains(_loadingBgmList, _bgmName)) {
        if (!contains(_needUnloadWhenLoadDoneBgmList, _bgmName)) _needUnloadWhenLoadDoneBgmList.push_back(_bgmName);
    } else if (contains(_loadedBgmList, _bgmName)) {
        removeOne(_loadedBgmList, _bgmName);
        unload(_bgmName);
    } else {
        return;
    }
    _bgmName.clear();
}

void ZqSoundMgr::ResumeBgm() {
    if (AudioSource* s = bgmAudioSource_.get()) s->Play();
}

bool ZqSoundMgr::IsBgmPlaying() const {
    AudioSource* s = bgmAudioSource_.get();
    return s && s->isPlaying();
}

// The name becomes current only on delivery, so a sound that failed to load can be asked for
// again. Asking for the current one only fades it back to the effect volume.
void ZqSoundMgr::PlayESfx(const std::string& soundName, bool isLoop, float volume) {
    if (!isSfxOn()) return;
    if (soundName == _esName) {
        PlayVolumeChange(0, 0.3f, false);
        return;
    }
    if (AudioSource* s = esAudioSource_.get()) s->Stop();
    const float scaled = volume * _sfxVolumePercent;
    Ref<ZqSoundMgr> self(this);
    loadClip(
        soundName, false,
        [self, soundName, scaled, isLoop](const std::shared_ptr<AudioClip>& clip) {
            ZqSoundMgr* me = self.get();
            if (!me) return;
            if (clip) {
                me->_esName = soundName;
                me->_esAudioClip = clip;
            }
            playDelivered(me->esAudioSource_.get(), clip, scaled, isLoop);
        },
        [soundName](const std::string& why) { warn("ZqSoundMgr.PlayESfx: " + soundName + " did not load: " + why); });
}

void ZqSoundMgr::StopESfx() {
    if (AudioSource* s = esAudioSource_.get()) s->Stop();
    _esName.clear();
}

// The two missing names act differently: no music name leaves the music running, while no ambience
// name stops the ambience. With needCached missing names are stored too, and PlayCachedBgmAndESfx
// skips them.
void ZqSoundMgr::PlayBgmAndESfx(const std::optional<std::string>& bgmName, const std::optional<std::string>& eSfxName,
                                bool needCached, bool isBgmLoop, bool isESfxLoop, float volume) {
    if (bgmName) PlayBgm(*bgmName, isBgmLoop);
    if (eSfxName) PlayESfx(*eSfxName, isESfxLoop, volume);
    else StopESfx();
    if (needCached) {
        _cachedBgmName = bgmName;
        _cachedESfxName = eSfxName;
        _cachedVolChange = false;
    }
}

void ZqSoundMgr::PlayCachedBgmAndESfx() {
    if (_cachedBgmName) PlayBgm(*_cachedBgmName, true);
    if (_cachedESfxName) PlayESfx(*_cachedESfxName, true, 1);
    // The lowering comes last because PlayBgm kills any volume fade that is running.
    if (_cachedVolChange) PlayBgmAndEnvChange(0.3f, true);
}

// Type 1 fades the music, type 0 the ambience. Lowering takes ambience to silence and music to its
// current volume times tarFactor; raising goes to the set volume. As the current volume is the
// base, two lowerings at 0.5 would go from 1 to 0.5 to 0.25, which the test in PlayBgmAndEnvChange
// prevents.
void ZqSoundMgr::PlayVolumeChange(int type, float duration, bool isLow) {
    Ref<AudioSource> channel = type == 1 ? bgmAudioSource_ : esAudioSource_;
    AudioSource* src = channel.get();
    TweenManager* tweens = TweenManager::current();
    if (!src || !tweens) return;
    const float target = isLow ? (type == 0 ? 0.f : src->volume * tarFactor)
                               : (type == 1 ? _bgmVolumePercent : _sfxVolumePercent);
    // The fade holds a reference rather than the pointer, as the source may go before the fade
    // ends.
    auto tween = TweenManager::DOFloat(src->volume, target, duration, [channel](float v) {
        if (AudioSource* s = channel.get()) s->volume = v;
    });
    tween->SetId(kVolumeTweenId);
    tween->SetTarget(src);
    tweens->Play(tween);
}

void ZqSoundMgr::PlayBgmAndEnvChange(float duration, bool isLow) {
    if (isLow == _hasChangeVol) return;
    PlayVolumeChange(0, duration, isLow);
    PlayVolumeChange(1, duration, isLow);
    _hasChangeVol = isLow;
    // Remembered only while the cached music is the current one, so that replaying the cached pair
    // can lower it again.
    if (_cachedBgmName && *_cachedBgmName == _bgmName) _cachedVolChange = isLow;
}

// --- effect sounds ----------------------------------------------------------

void ZqSoundMgr::resetSource(AudioSource& s) {
    s.gameObject().setActive(true);
    s.clip = nullptr;
    s.volume = 1;
    s.pitch = 1;
    s.loop = false;
    s.spatialBlend = 1;
    s.panStereo = 0;
}

// The caller must enter the object in a record or in recordObjects_, since SweepSfx retires only
// what it finds there.
GameObject& ZqSoundMgr::makeSoundObject(const std::shared_ptr<AudioClip>& clip) {
    GameObject& g =
        GameObject::create("sfx-[" + (clip ? clip->name : std::string()) + "]", ZqPoolMgr::Instance().transPoolSound.get());
    auto& s = g.addComponent<AudioSource>();
    s.playOnAwake = false;
    resetSource(s);
    s.clip = clip;
    return g;
}

void ZqSoundMgr::startSource(AudioSource& s, bool isLoop, float volume, float speed, bool is2D) {
    s.pitch = speed;
    s.volume = volume * _sfxVolumePercent;
    s.loop = isLoop;
    s.spatialBlend = is2D ? 0.f : 1.f;
    s.mute = isSfxMute;
    s.Play();
}

AudioSourceInfoPtr ZqSoundMgr::makeRecord(const std::shared_ptr<AudioClip>& clip, const std::string& name,
                                          float volume, float speed, int group) {
    auto info = std::make_shared<AudioSourceInfo>();
    info->audioClip = clip;
    info->soundName = name;
    info->volume = volume;
    info->speed = speed;
    info->group = group;
    // Dating the last play 100 s back lets the first type 3 play through for fixed times below 100
    // s: at time 5 the stamp is -95.
    info->fixedTime = now() - 100;
    return info;
}

void ZqSoundMgr::playOn(const AudioSourceInfoPtr& info, bool isLoop, float volume, float speed, int repeatType,
                        float fixedTime, bool is2D) {
    if (!info || !info->audioClip) return;
    // Type 3 lets a sound replay only once its fixed time has passed.
    if (repeatType == 3 && fixedTime > 0 && now() - info->fixedTime < fixedTime) return;
    // The instances stopped here stay active until the next sweep, so the search below does not
    // pick them.
    if (repeatType == 2) StopSfx(info->soundName);
    AudioSource* src = nullptr;
    // Only inactive objects are free; an active one is sounding, paused or waiting for the sweep.
    // The search starts after the last one taken: if index 2 was reused, the next play begins at
    // 3. SweepSfx sets the start back to 0, as it is what frees objects.
    for (std::size_t i = info->firstFreeFrom; i < info->listSfxObject.size(); ++i) {
        GameObject* g = info->listSfxObject[i].get();
        if (g && !g->activeSelf()) {
            src = g->getComponent<AudioSource>();
            resetSource(*src);
            src->clip = info->audioClip;
            info->firstFreeFrom = i + 1;
            break;
        }
    }
    // One past the current size, because an object is about to be added: with three objects this
    // gives 4, the new size, and further plays skip the search until the sweep.
    if (!src) info->firstFreeFrom = info->listSfxObject.size() + 1;
    if (!src) {
        GameObject& g = makeSoundObject(info->audioClip);
        // The three lists share one index and must grow and shrink together. The life time of 0 is
        // not read before the sweep deactivates the object and stamps it.
        info->listSfxObject.emplace_back(g);
        info->listLifeTime.push_back(0);
        info->listIsPause.push_back(false);
        src = g.getComponent<AudioSource>();
    }
    startSource(*src, isLoop, volume, speed, is2D);
    // Stamped only when a sound really starts, so refused attempts do not prolong the wait: with a
    // limit of 1 s, a play at 0 and a refusal at 0.9 still allow one at 1.1.
    info->fixedTime = now();
}

void ZqSoundMgr::finishSfxLoad(const std::string& name) {
    removeOne(loadingSound_, name);
    auto it = sfxLoadWaiters_.find(name);
    if (it == sfxLoadWaiters_.end()) return;
    // The waiters are moved out and their entry erased before they run, because one of them may
    // preload the same name and change the map.
    auto waiters = std::move(it->second);
    sfxLoadWaiters_.erase(it);
    for (auto& w : waiters) w();
}

void ZqSoundMgr::loadSfx(const std::string& name, bool forceAsync,
                         std::function<void(const std::shared_ptr<AudioClip>&)> delivered) {
    loadingSound_.push_back(name);
    Ref<ZqSoundMgr> self(this);
    loadClip(
        name, forceAsync,
        [self, name, delivered](const std::shared_ptr<AudioClip>& clip) {
            ZqSoundMgr* me = self.get();
            // The callers' delivered functions capture the bare manager pointer, and this test
            // keeps them from running after it is gone.
            if (!me) return;
            removeOne(me->loadingSound_, name);
            // The record is made before the waiters run, so a finished preload finds its sound in
            // the pool.
            delivered(clip);
            me->finishSfxLoad(name);
        },
        [self, name](const std::string& why) {
            warn("ZqSoundMgr: sound " + name + " did not load: " + why);
            // Waiters run after a failure too; otherwise a preload with one bad name would never
            // finish.
            if (ZqSoundMgr* me = self.get()) me->finishSfxLoad(name);
        });
}

AudioSourceInfoPtr ZqSoundMgr::PlaySfx(const std::string& soundName, bool isLoop, float volume, float speed,
                                       int repeatType, int group, float fixedTime, bool is2D) {
    // Compares the group each record was made with; the group of a later play does not change it.
    // A group of 0 stops nothing.
    if (group > 0) {
        std::vector<std::string> same;
        for (auto& [name, info] : _poolSfx)
            if (info->group == group) same.push_back(name);
        for (auto& n : same) StopSfx(n);
    }
    if (auto it = _poolSfx.find(soundName); it != _poolSfx.end()) {
        AudioSourceInfoPtr info = it->second;
        playOn(info, isLoop, volume, speed, repeatType, fixedTime, is2D);
        return info;
    }
    if (contains(loadingSound_, soundName)) return nullptr;
    loadSfx(soundName, false, [this, soundName, isLoop, volume, speed, repeatType, group, fixedTime,
                               is2D](const std::shared_ptr<AudioClip>& clip) {
        // Looked up again, as the pool may have changed during the load. Without a clip no record
        // is made.
        auto it = _poolSfx.find(soundName);
        if (clip && it == _poolSfx.end())
            it = _poolSfx.emplace(soundName, makeRecord(clip, soundName, volume, speed, group)).first;
        if (it != _poolSfx.end()) playOn(it->second, isLoop, volume, speed, repeatType, fixedTime, is2D);
    });
    // The load may have delivered within the call, and then the new record can be returned;
    // otherwise the caller gets null and the sound plays on arrival.
    auto it = _poolSfx.find(soundName);
    return it == _poolSfx.end() ? nullptr : it->second;
}

void ZqSoundMgr::StopSfx(const std::string& soundName) {
    auto it = _poolSfx.find(soundName);
    if (it == _poolSfx.end()) return;
    // Objects are only stopped here; they stay active and listed until the sweep.
    for (auto& ref : it->second->listSfxObject)
        if (GameObject* g = ref.get())
            if (auto* s = g->getComponent<AudioSource>(); s && s->isPlaying()) s->Stop();
}

void ZqSoundMgr::PauseAllSfx() {
    for (auto& [name, info] : _poolSfx)
        for (std::size_t i = 0; i < info->listSfxObject.size(); ++i)
            if (GameObject* g = info->listSfxObject[i].get())
                if (auto* s = g->getComponent<AudioSource>(); s && s->isPlaying()) {
                    s->Pause();
                    info->listIsPause[i] = true;
                }
}

void ZqSoundMgr::ResumeAllSfx() {
    // Finished objects are silent as well, so the pause mark is what tells which ones to continue.
    for (auto& [name, info] : _poolSfx)
        for (std::size_t i = 0; i < info->listSfxObject.size(); ++i)
            if (GameObject* g = info->listSfxObject[i].get())
                if (auto* s = g->getComponent<AudioSource>(); s && !s->isPlaying() && info->listIsPause[i]) {
                    info->listIsPause[i] = false;
                    g->setActive(true);
                    s->UnPause();
                }
}

void ZqSoundMgr::StopAllSfx() {
    for (auto& [name, info] : _poolSfx) StopSfx(name);
}

// Loads under way are left alone, and their delivery makes a new record.
void ZqSoundMgr::ClearAllSfx() {
    for (auto& [name, info] : _poolSfx) {
        for (auto& ref : info->listSfxObject)
            if (GameObject* g = ref.get()) destroy(*g);
        info->firstFreeFrom = 0;
        info->listSfxObject.clear();
        info->listLifeTime.clear();
        info->listIsPause.clear();
        // Each record holds its clip once; the pool going empty gives it back.
        unload(name);
    }
    _poolSfx.clear();
}

void ZqSoundMgr::Clear() {
    ClearAllSfx();
    StopBgm();
}

// Empties the manager but leaves the component in place; without an instance it does nothing.
void ZqSoundMgr::Destroy() {
    if (ZqSoundMgr* m = Instance()) m->Clear();
}

// Moves each effect object from finished to inactive to destroyed. With a life time of 30 s, one
// found finished at 10 is deactivated, can be reused until 40 and is destroyed by a later sweep.
void ZqSoundMgr::SweepSfx() {
    const float t = now();
    // The recordings' objects and clips go once they have stopped.
    std::erase_if(recordObjects_, [](const Ref<GameObject>& ref) {
        GameObject* g = ref.get();
        if (!g) return true;
        auto* s = g->getComponent<AudioSource>();
        if (s && s->isPlaying()) return false;
        destroy(*g);
        return true;
    });
    // The walk runs whatever the switches: PlaySfx ignores them, so finished
    // objects would otherwise pile up.
    for (auto it = _poolSfx.begin(); it != _poolSfx.end(); ++it) {
        AudioSourceInfo& info = *it->second;
        info.firstFreeFrom = 0;
        for (std::size_t i = 0; i < info.listSfxObject.size();) {
            GameObject* g = info.listSfxObject[i].get();
            auto* s = g ? g->getComponent<AudioSource>() : nullptr;
            // A paused object is silent too, so without the mark test it would be put away and
            // could be taken for another play.
            if (g && g->activeSelf() && s && !s->isPlaying() && !info.listIsPause[i]) {
                g->setActive(false);
                info.listLifeTime[i] = t + sfxObjectLifeTime;
            } else if (!g || (!g->activeSelf() && info.listLifeTime[i] < t)) {
                if (g) destroy(*g);
                // All three lists lose the same index. The next entry moves into its place, so the
                // loop goes on without advancing i.
                info.listSfxObject.erase(info.listSfxObject.begin() + static_cast<std::ptrdiff_t>(i));
                info.listLifeTime.erase(info.listLifeTime.begin() + static_cast<std::ptrdiff_t>(i));
                info.listIsPause.erase(info.listIsPause.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
        if (!info.listSfxObject.empty()) continue;
        // The key is read from the entry, so the release comes before the erase.
        unload(it->first);
        _poolSfx.erase(it);
        return; // one record a step: the map must not change while walked
    }
}

void ZqSoundMgr::PreLoadSound(const std::vector<std::string>& names, std::function<void()> onFinished) {
    if (names.empty()) {
        if (onFinished) onFinished();
        return;
    }
    // Counts list entries, not distinct names: {"hit", "click", "click"} with "hit" pooled goes
    // from 3 to 2 at once, and the single load of "click" runs two waiters down to 0.
    auto remaining = std::make_shared<std::size_t>(names.size());
    auto countDown = [remaining, onFinished] {
        if (*remaining > 0 && --*remaining == 0 && onFinished) onFinished();
    };
    for (const std::string& name : names) {
        if (_poolSfx.count(name)) {
            countDown();
            continue;
        }
        // A name already loading (by another call, or earlier in this list)
        // counts down when that load ends.
        sfxLoadWaiters_[name].push_back(countDown);
        if (contains(loadingSound_, name)) continue;
        loadSfx(name, true, [this, name](const std::shared_ptr<AudioClip>& clip) {
            if (!clip || _poolSfx.count(name)) return;
            auto info = makeRecord(clip, name, 1, 1, 0);
            // The idle object keeps the record alive, as the sweep drops a record with an empty
            // list. If never played it is deactivated and expires like the others.
            GameObject& g = makeSoundObject(clip);
            info->listSfxObject.emplace_back(g);
            info->listLifeTime.push_back(0);
            info->listIsPause.push_back(false);
            _poolSfx.emplace(name, info);
        });
    }
}

// --- voice ------------------------------------------------------------------

void ZqSoundMgr::StartRecord() {
    if (!HasMic()) return;
    Microphone::End("");
    audioClip_ = Microphone::Start("", false, RECORD_TIME, RECORD_RATE);
    waitingFirstSample_ = audioClip_ != nullptr;
    recordStartedAt_ = Engine::current().time().unscaledTime();
}

void ZqSoundMgr::update() {
    if (!waitingFirstSample_) return;
    if (Microphone::GetPosition("") > 0) {
        waitingFirstSample_ = false;
        return;
    }
    if (Engine::current().time().unscaledTime() - recordStartedAt_ <= kFirstSampleWait) return;
    // A device that never starts would otherwise hold the recording open.
    waitingFirstSample_ = false;
    Microphone::End("");
    // Dropping the clip makes GetBase64String return nothing instead of a silent recording.
    audioClip_.reset();
    warn("ZqSoundMgr.StartRecord: the microphone gave no sample within 1 s; nothing is recorded");
}

// The clip stays in audioClip_ until GetBase64String takes it.
void ZqSoundMgr::StopRecord() {
    if (!HasMic()) return;
    if (Microphone::IsRecording("")) Microphone::End("");
}

// Packs the clip as WAV, then zlib, then Base64, which PlayRecord undoes in reverse order. The
// clip is dropped afterwards, so each recording gives its text once.
std::optional<std::string> ZqSoundMgr::GetBase64String() {
    if (!audioClip_) return std::nullopt;
    const std::vector<std::uint8_t> wav = wavBytes(*audioClip_);
    const std::vector<std::uint8_t> packed = ZqZLibUtil::compressBytes(wav);
    audioClip_.reset();
    return ZqBase64::Encode(packed);
}

void ZqSoundMgr::PlayRecord(const std::optional<std::string>& baseStr) {
    if (!baseStr || baseStr->empty()) return;
    std::vector<std::uint8_t> packed, wav;
    try {
        packed = ZqBase64::Decode(*baseStr, "the recording");
    } catch (const CodecError& e) {
        warn(std::string("ZqSoundMgr.PlayRecord: Base64: ") + e.what());
        return;
    }
    try {
        // The limit applies to the inflated size, because a short text can unpack to a very large
        // one.
        wav = ZqZLibUtil::deCompressBytes(packed, kMaxRecordBytes);
    } catch (const CodecError& e) {
        warn(std::string("ZqSoundMgr.PlayRecord: zlib: ") + e.what());
        return;
    }
    std::string error;
    auto clip = WavDecoder::decode(wav.data(), wav.size(), error);
    if (!clip) {
        warn("ZqSoundMgr.PlayRecord: WAV: " + error);
        return;
    }
    clip->name = "wav";
    playRecordClip(clip, false, 1, 1, true);
}

void ZqSoundMgr::PlayRecordAudio(const std::shared_ptr<AudioClip>& clip) { playRecordClip(clip, false, 1, 1, true); }

void ZqSoundMgr::playRecordClip(const std::shared_ptr<AudioClip>& clip, bool isLoop, float volume, float speed,
                                bool is2D) {
    if (!clip) return;
    GameObject& g = makeSoundObject(clip);
    // Recordings stay out of the effect pool, so they take volume and mute when they start, and
    // later changes, pauses and stops of the effects do not reach them.
    recordObjects_.emplace_back(g);
    startSource(*g.getComponent<AudioSource>(), isLoop, volume, speed, is2D);
}

} // namespace zq
