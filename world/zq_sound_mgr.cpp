/*
 * Sets up the sound manager on awake: registers the instance, ensures a listener, adds two sources
 * and reads the microphone list.
 */
#include "world/zq_sound_mgr.h"

#include "platform/engine/game_object.h"

namespace zq {

void ZqSoundMgr::awake() {
    SetInstance(this);
    GameObject& obj = gameObject();
    if (!obj.getComponent<AudioListener>()) obj.addComponent<AudioListener>();
    // Both sources loop, stay silent until played, and are flat and centred.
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
}

} // namespace zq
