#pragma once
#include "platform/engine/audio_clip.h"
#include "platform/engine/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class GameObject;

// The pool record of one effect sound: its clip and its sound objects, with
// one life time and one pause flag per object (the three lists indexed together).
class AudioSourceInfo {
public:
    std::shared_ptr<AudioClip> audioClip;
    float volume = 1; // the volume of the request that made the record
    std::string soundName;
    float speed = 1;
    int group = 0;
    std::vector<Ref<GameObject>> listSfxObject;
    std::vector<float> listLifeTime;
    std::vector<bool> listIsPause;
    // Game time of the last play; the record starts 100 s before it was made.
    float fixedTime = 0;
    // No object before this index is free. Only the sweep frees objects, and
    // it sets this back, so a play's search for the first free one does not
    // walk the busy ones again.
    std::size_t firstFreeFrom = 0;
};

using AudioSourceInfoPtr = std::shared_ptr<AudioSourceInfo>;

} // namespace zq
