#pragma once
#include <functional>
#include <string>
#include <vector>

namespace zq {

class Engine;

// One thing an actor's animation did that a device would show or play: an
// animator trigger, an effect hung on a bone, a sound step, a material swap.
struct ActorPlay {
    std::string actor; // the actor's resource name
    std::string what;  // "trigger attack", "effect fx_slash on root/hand_r", ...
};

// Every such record of an engine's actors, in order; a sink (the app's
// console) may watch them as they happen.
class ActorPlayLog {
public:
    explicit ActorPlayLog(Engine&) {}
    // The current engine's log; none without an engine.
    static ActorPlayLog* current();
    static void record(const std::string& actor, std::string what);
    const std::vector<ActorPlay>& plays() const { return plays_; }
    void clear() { plays_.clear(); }
    std::function<void(const ActorPlay&)> sink;

private:
    std::vector<ActorPlay> plays_;
};

} // namespace zq
