/*
 * Exposes the sound manager, its pool records and the function ZqUtil.PlaySfx to Lua.
 * registerSoundLua binds the two classes on the given state and then the function. Members are
 * bound directly where their types fit, and through lambdas where something has to be converted,
 * such as object references or a script callback. The defaults stand for trailing arguments that a
 * script leaves out, so a change to a C++ parameter list has to be matched here.
 */
#include "world/sound/lua/sound_lua.h"

#include "platform/engine/game_object.h"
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
        .field<&AudioSourceInfo::soundName>("soundName")
        .field<&AudioSourceInfo::volume>("volume")
        .field<&AudioSourceInfo::speed>("speed")
        .field<&AudioSourceInfo::group>("group")
        .field<&AudioSourceInfo::fixedTime>("fixedTime")
        .property("audioClip", [](AudioSourceInfo& i) { return i.audioClip; })
        .property("objectCount", [](AudioSourceInfo& i) { return static_cast<int>(i.listSfxObject.size()); })
        // Copies, read-only: the manager keeps the three lists the same length.
        .property("listSfxObject",
                  [](AudioSourceInfo& i) {
                      // A reference that yields null stays in the result as null, so positions
                      // still match listLifeTime and listIsPause.
                      std::vector<GameObject*> out;
                      out.reserve(i.listSfxObject.size());
                      for (const auto& o : i.listSfxObject) out.push_back(o.get());
                      return out;
                  })
        .property("listLifeTime", [](AudioSourceInfo& i) { return i.listLifeTime; })
        .property("listIsPause", [](AudioSourceInfo& i) {
            // std::vector<bool> packs its flags into bits, so each one is turned into a Value of
            // its own.
            std::vector<Value> out;
            out.reserve(i.listIsPause.size());
            for (bool paused : i.listIsPause) out.emplace_back(paused);
            return out;
        });
    // The instance is looked up at each read instead of being kept from the time of binding. The
    // switches and volume percentages go through their setters, so a write from a script takes the
    // same path as a C++ call.
    ClassBuilder<M>(state, "ZqSoundMgr")
        .base<Component>()
        .staticProperty("instance", [] { return M::Instance(); })
        .field<&M::tarFactor>("tarFactor")
        .property<&M::isSoundOn, &M::setIsSoundOn>("isSoundOn")
        .property<&M::isBgmOn, &M::setIsBgmOn>("isBgmOn")
        .property<&M::isSfxOn, &M::setIsSfxOn>("isSfxOn")
        .property<&M::bgmVolumePercent, &M::setBgmVolumePercent>("bgmVolumePercent")
        .property<&M::sfxVolumePercent, &M::setSfxVolumePercent>("sfxVolumePercent")
        .property("listener", [](M& m) { return m.listener(); })
        .method<&M::PlayBgm>("PlayBgm", defaults(true, true))
        .method<&M::StopBgm>("StopBgm")
        .method<&M::ResumeBgm>("ResumeBgm")
        .method<&M::ClearCurrentBgm>("ClearCurrentBgm")
        .method<&M::IsBgmPlaying>("IsBgmPlaying")
        .method<&M::GetBgmLen>("GetBgmLen")
        .method<&M::PlayESfx>("PlayESfx", defaults(true, 1.f))
        .method(
            "PlayBgmAndESfx",
            [](M& m, Name bgm, Name es, bool cached, bool bgmLoop, bool esLoop, float volume) {
                // The defaults belong to the last three parameters: a script must pass both names
                // and cached, while the loops fall back to true and the volume to 1.
                m.PlayBgmAndESfx(bgm, es, cached, bgmLoop, esLoop, volume);
            },
            defaults(true, true, 1.f))
        .method<&M::PlayCachedBgmAndESfx>("PlayCachedBgmAndESfx")
        .method<&M::StopESfx>("StopESfx")
        .method<&M::PlayVolumeChange>("PlayVolumeChange", defaults(true))
        .method<&M::PlayBgmAndEnvChange>("PlayBgmAndEnvChange", defaults(0.3f, true))
        .method<&M::PlaySfx>("PlaySfx", defaults(false, 1.f, 1.f, 1, 0, -1.f, true))
        .method<&M::StopSfx>("StopSfx")
        .method<&M::PauseAllSfx>("PauseAllSfx")
        .method<&M::ResumeAllSfx>("ResumeAllSfx")
        .method<&M::StopAllSfx>("StopAllSfx")
        .method<&M::ClearAllSfx>("ClearAllSfx")
        .method<&M::Clear>("Clear")
        .staticFunction("Destroy", [] { M::Destroy(); })
        .method(
            "PreLoadSound",
            [](M& m, std::vector<std::string> names, Delegate<void()> done) {
                // An omitted callback arrives as an empty delegate and is passed on as a null
                // function, because a lambda around it would look like a real callback. A given
                // one is captured by value, so it stays valid after this call returns.
                m.PreLoadSound(names, done ? std::function<void()>([done] { done(); }) : nullptr);
            },
            defaults(Delegate<void()>()))
        .method<&M::SetMute>("SetMute")
        .method<&M::SweepSfx>("SweepSfx")
        .method<&M::HasMic>("HasMic")
        .method<&M::StartRecord>("StartRecord")
        .method<&M::StopRecord>("StopRecord")
        .method<&M::GetBase64String>("GetBase64String")
        .method("PlayRecord", [](M& m, Name text) { m.PlayRecord(text); })
        .method<&M::PlayRecordAudio>("PlayRecordAudio");
}

} // namespace

void registerSoundLua(lua::LuaState& state) {
    bindSoundMgr(state);
    // Seven defaults for eight parameters leave only the id required: ZqUtil.PlaySfx(5) plays id 5
    // without looping, at volume 1 and speed 1, with is2D true.
    lua::bindFunction(
        state, "ZqUtil.PlaySfx",
        [](int id, bool loop, float volume, float speed, int repeatType, int group, float fixedTime, bool is2D) {
            ZqUtilSound::PlaySfx(id, loop, volume, speed, repeatType, group, fixedTime, is2D);
        },
        lua::defaults(false, 1.f, 1.f, 1, 0, -1.f, true));
}

} // namespace zq
