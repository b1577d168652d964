/*
 * Accepts a play only for a listed animation name; tracks_ then keeps the latest entry of each
 * track, while plays_ grows by one on each accepted call, repeats included.
 */
#include "chat/client/ui/chat_skeleton_graphic.h"

#include <algorithm>

namespace zq::parlo {

bool ChatSkeletonGraphic::SetAnimation(int track, const std::string& animation, bool loop) {
    if (std::find(animationNames.begin(), animationNames.end(), animation) == animationNames.end()) return false;
    tracks_[track] = {animation, loop};
    plays_.push_back({track, animation, loop});
    return true;
}

const ChatSkeletonGraphic::TrackEntry* ChatSkeletonGraphic::track(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : &it->second;
}

} // namespace zq::parlo
