/*
 * Finds clips by name with a linear search, and turns each accepted play into a record plus the
 * current clip's name.
 */
#include "platform/media/legacy_animation.h"

namespace zq {

void Animation::AddClip(const AnimationClip& clip) {
    // Replacing resets speed and time but keeps the slot, so pointers from GetState stay valid;
    // the push_back below may invalidate them.
    if (AnimationState* s = GetState(clip.name)) {
        *s = AnimationState{clip, clip.wrapMode, 1};
        return;
    }
    states_.push_back(AnimationState{clip, clip.wrapMode, 1});
}

AnimationState* Animation::GetState(std::string_view clip) {
    for (AnimationState& s : states_)
        if (s.clip.name == clip) return &s;
    return nullptr;
}

bool Animation::Play(std::string_view clip) { return startClip(clip, false, 0); }

bool Animation::CrossFade(std::string_view clip, float fadeLength) {
    return startClip(clip, true, fadeLength);
}

bool Animation::startClip(std::string_view clip, bool crossFade, float fadeLength) {
    AnimationState* s = GetState(clip);
    if (!s) return false;
    // Copies the settings, so later changes leave the record alone.
    plays_.push_back(
        AnimationPlay{s->clip.name, crossFade, crossFade ? fadeLength : 0, s->wrapMode, s->speed});
    current_ = s->clip.name;
    return true;
}

} // namespace zq
