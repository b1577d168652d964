#include "platform/lua/lua_bind.h"
#include "platform/media/audio.h"
#include "platform/media/lua/media_lua_classes.h"

namespace zq {

void bindAudioLua(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<AudioListener>(state, "AudioListener").base<Component>().info();
    ClassBuilder<AudioSource>(state, "AudioSource")
        .base<Component>()
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        .method("PlayOneShot", &AudioSource::PlayOneShot, defaults(1.f))
        .property("isPlaying", &AudioSource::isPlaying)
        .property("time", &AudioSource::time, [](AudioSource& s, float t) { s.setTime(t); })
        .property("clip", [](AudioSource& s) { return s.clip; },
                  [](AudioSource& s, std::shared_ptr<AudioClip> c) { s.clip = std::move(c); })
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("panStereo", &AudioSource::panStereo)
        .field("mute", &AudioSource::mute);
    ClassBuilder<Microphone>(state, "Microphone")
        .staticProperty("devices", [] { return Microphone::devices(); })
        .staticFunction("Start", &Microphone::Start)
        .staticFunction("End", &Microphone::End)
        .staticFunction("IsRecording", &Microphone::IsRecording)
        .staticFunction("GetPosition", &Microphone::GetPosition);
}

} // namespace zq
