/*
 * Builds one sound manager object with two audio sources, one on the object itself and one on a
 * child; when an instance already exists the call changes nothing.
 */
#include "app/pinpull/sound_manager_object.h"

#include "minigame/sound/sound_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/audio.h"

namespace zq::app {

void keepSoundManager() {
    using minigame::SoundManager;
    if (SoundManager::Instance()) return;
    GameObject& s = GameObject::create("SoundManager");
    auto& sm = s.addComponent<SoundManager>();
    auto& sfx = s.addComponent<AudioSource>();
    // Neither source may start by itself.
    sfx.playOnAwake = false;
    auto& music = GameObject::create("Music", &s.transform()).addComponent<AudioSource>();
    music.playOnAwake = false;
    sm.audioSource = &sfx;
    sm.audioSouceBG = &music;
}

} // namespace zq::app
