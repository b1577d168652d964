/*
 * Lets Lua scripts control audio sources and microphones and recognise the listener. Most members
 * are bound directly by pointer, with lambdas for the property setters and the device list.
 */
#include "platform/lua/lua_bind.h"
#include "platform/media/audio.h"
#include "platform/media/lua/media_lua_classes.h"

namespace zq {

void bindAudioLua(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<AudioListener>(state, "AudioListener").base<Component>().info();
    // Writing time goes through setTime, which turns a negative value into 0; volume and pitch are
    // plain fields and take a number as given. PlayOneShot(c) uses a volume scale of 1.
    ClassBuilder<AudioSource>(state, "AudioSource")
        .base<Component>()
        .method<&AudioSource::Play>("Play")
        .method<&AudioSource::Stop>("Stop")
        .method<&AudioSource::Pause>("Pause")
        .method<&AudioSource::UnPause>("UnPause")
        .method<&AudioSource::PlayOneShot>("PlayOneShot", defaults(1.f))
        .property<&AudioSource::isPlaying>("isPlaying")
        .property<&AudioSource::time>("time", [](AudioSource& s, float t) { s.setTime(t); })
        .property("clip", [](AudioSource& s) { return s.clip; },
                  [](AudioSource& s, std::shared_ptr<AudioClip> c) { s.clip = std::move(c); })
        .field<&AudioSource::loop>("loop")
        .field<&AudioSource::playOnAwake>("playOnAwake")
        .field<&AudioSource::volume>("volume")
        .field<&AudioSource::pitch>("pitch")
        .field<&AudioSource::spatialBlend>("spatialBlend")
        .field<&AudioSource::panStereo>("panStereo")
        .field<&AudioSource::mute>("mute");
    // All members are static, so scripts use the class itself. The device list is a property, read
    // as Microphone.devices[1], and is fetched again on each read.
    ClassBuilder<Microphone>(state, "Microphone")
        .staticProperty("devices", [] { return Microphone::devices(); })
        .staticFunction<&Microphone::Start>("Start")
        .staticFunction<&Microphone::End>("End")
        .staticFunction<&Microphone::IsRecording>("IsRecording")
        .staticFunction<&Microphone::GetPosition>("GetPosition");
}

} // namespace zq
