#pragma once
#include "platform/base/process_instance.h"
#include "platform/media/animator.h"
#include "platform/media/timeline.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zq {

// The kinds content may name that the media stand-in does not know itself:
// state behaviours on controller states and timeline track types (a mixer
// and the clips' payload). Higher libraries add theirs by type name through
// their content module; an asset naming a type nobody added fails to load.
class MediaContentTypes : public ProcessInstance<MediaContentTypes> {
public:
    // Makes a behaviour from its entry ({"type": ..., fields}); throws
    // std::exception for fields it cannot take.
    using BehaviourReader = std::function<std::shared_ptr<StateMachineBehaviour>(const nlohmann::json& entry)>;
    struct TrackType {
        std::function<std::unique_ptr<TrackMixer>()> mixer;
        // A clip's payload from its entry's "asset" object (may be null json).
        std::function<std::shared_ptr<PlayableAsset>(const nlohmann::json& asset)> clip;
    };

    void addBehaviour(const std::string& type, BehaviourReader reader);
    void addTrackType(const std::string& type, TrackType track);
    const BehaviourReader* behaviour(const std::string& type) const;
    const TrackType* trackType(const std::string& type) const;

private:
    std::map<std::string, BehaviourReader, std::less<>> behaviours_;
    std::map<std::string, TrackType, std::less<>> tracks_;
};

} // namespace zq
