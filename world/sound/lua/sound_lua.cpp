#include "world/sound/lua/sound_lua.h"

#include "platform/lua/lua_bind.h"
#include "world/sound/zq_sound_mgr.h"
#include "world/sound/zq_util_sound.h"

namespace zq {

namespace {

void bindSoundMgr(lua::LuaState& state) {
    using namespace lua;
    using M = ZqSoundMgr;
    using Name = std::optional<std::string>;
    ClassBuilder<AudioSourceInfo>(state, "AudioSourceInfo")
        .field("soundName", &AudioSourceInfo::soundName)
        .field("volume", &AudioSourceInfo::volume)
        .field("speed", &AudioSourceInfo::speed)
        .field("group", &AudioSourceInfo::group)
        .field("fixedTime", &AudioSourceInfo::fixedTime)
        .property("audioClip", [](AudioSourceInfo& i) { return i.audioClip; })
        .property("objectCount", [](AudioSourceInfo& i) { return static_cast<int>(i.listSfxObject.size()); });
    ClassBuilder<M>(state, "ZqSoundMgr")
        .base<Component>()
        .staticProperty("instance", [] { return M::Instance(); })
        .field("tarFactor", &M::tarFactor)
        .property("isSoundOn", &M::isSoundOn, &M::setIsSoundOn)
        .property("isBgmOn", &M::isBgmOn, &M::setIsBgmOn)
        .property("isSfxOn", &M::isSfxOn, &M::setIsSfxOn)
        .property("bgmVolumePercent", &M::bgmVolumePercent, &M::setBgmVolumePercent)
        .property("sfxVolumePercent", &M::sfxVolumePercent, &M::setSfxVolumePercent)
        .property("listener", [](M& m) { return m.listener(); })
        .method("PlayBgm", &M::PlayBgm, defaults(true, true))
        .method("StopBgm", &M::StopBgm)
        .method("ResumeBgm", &M::ResumeBgm)
        .method("ClearCurrentBgm", &M::ClearCurrentBgm)
        .method("IsBgmPlaying", &M::IsBgmPlaying)
        .method("GetBgmLen", &M::GetBgmLen)
        .method("PlayESfx", &M::PlayESfx, defaults(true, 1.f))
        .method(
            "PlayBgmAndESfx",
            [](M& m, Name bgm, Name es, bool cached, bool bgmLoop, bool esLoop, float volume) {
                m.PlayBgmAndESfx(bgm, es, cached, bgmLoop, esLoop, volume);
            },
            defaults(true, true, 1.f))
        .method("PlayCachedBgmAndESfx", &M::PlayCachedBgmAndESfx)
        .method("StopESfx", &M::StopESfx)
        .method("PlayVolumeChange", &M::PlayVolumeChange, defaults(true))
        .method("PlayBgmAndEnvChange", &M::PlayBgmAndEnvChange, defaults(0.3f, true))
        .method("PlaySfx", &M::PlaySfx, defaults(false, 1.f, 1.f, 1, 0, -1.f, true))
        .method("StopSfx", &M::StopSfx)
        .method("PauseAllSfx", &M::PauseAllSfx)
        .method("ResumeAllSfx", &M::ResumeAllSfx)
        .method("StopAllSfx", &M::StopAllSfx)
        .method("ClearAllSfx", &M::ClearAllSfx)
        .method("Clear", &M::Clear)
        .staticFunction("Destroy", [] { M::Destroy(); })
        .method(
            "PreLoadSound",
            [](M& m, std::vector<std::string> names, Delegate<void()> done) {
                m.PreLoadSound(names, done ? std::function<void()>([done] { done(); }) : nullptr);
            },
            defaults(Delegate<void()>()))
        .method("SetMute", &M::SetMute)
        .method("SweepSfx", &M::SweepSfx)
        .method("HasMic", &M::HasMic)
        .method("StartRecord", &M::StartRecord)
        .method("StopRecord", &M::StopRecord)
        .method("GetBase64String", &M::GetBase64String)
        .method("PlayRecord", [](M& m, Name text) { m.PlayRecord(text); })
        .method("PlayRecordAudio", &M::PlayRecordAudio);
}

} // namespace

void registerSoundLua(lua::LuaState& state) {
    bindSoundMgr(state);
    lua::bindFunction(
        state, "ZqUtil.PlaySfx",
        [](int id, bool loop, float volume, float speed, int repeatType, int group, float fixedTime, bool is2D) {
            ZqUtilSound::PlaySfx(id, loop, volume, speed, repeatType, group, fixedTime, is2D);
        },
        lua::defaults(false, 1.f, 1.f, 1, 0, -1.f, true));
}

} // namespace zq
