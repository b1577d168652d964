#pragma once
#include "platform/ui/graphic.h"

#include <map>
#include <string>
#include <vector>

namespace zq::parlo {

// The chat's skeletal-animation UI graphic, the least the animated emoji
// need of one until the media stand-in has skeletal animation: the names of
// its skeleton's animations, in their order, and what each track plays.
// Every play is recorded (what would animate); nothing is drawn.
class ChatSkeletonGraphic : public Graphic {
public:
    const char* typeName() const override { return "ChatSkeletonGraphic"; }

    struct TrackEntry {
        std::string animation;
        bool loop = false;
    };
    struct Play {
        int track = 0;
        std::string animation;
        bool loop = false;
    };

    // The skeleton's animations, in the order of its data.
    std::vector<std::string> animationNames;

    // Plays the animation on the track; false (and nothing plays) for a name
    // the skeleton does not have.
    bool SetAnimation(int track, const std::string& animation, bool loop);
    // The track's entry; null when the track plays nothing.
    const TrackEntry* track(int track) const;
    const std::vector<Play>& plays() const { return plays_; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override { vh.Clear(); }

private:
    std::map<int, TrackEntry> tracks_;
    std::vector<Play> plays_;
};

} // namespace zq::parlo
