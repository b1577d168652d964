/*
 * Keeps two maps by type name, filled by the add calls and asked while assets are decoded; adding
 * a name again replaces its entry.
 */
#include "platform/media/templates/media_content_types.h"

namespace zq {

void MediaContentTypes::addBehaviour(const std::string& type, BehaviourReader reader) {
    behaviours_[type] = std::move(reader);
}

void MediaContentTypes::addTrackType(const std::string& type, TrackType track) { tracks_[type] = std::move(track); }

// The pointer leads into a std::map node, so adding other names later leaves it valid.
const MediaContentTypes::BehaviourReader* MediaContentTypes::behaviour(const std::string& type) const {
    auto it = behaviours_.find(type);
    return it == behaviours_.end() ? nullptr : &it->second;
}

const MediaContentTypes::TrackType* MediaContentTypes::trackType(const std::string& type) const {
    auto it = tracks_.find(type);
    return it == tracks_.end() ? nullptr : &it->second;
}

} // namespace zq
