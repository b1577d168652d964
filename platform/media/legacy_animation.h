#pragma once
#include "platform/engine/component.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

enum class WrapMode { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// A named clip of the legacy animation component: its length in seconds and
// its own wrap mode.
struct AnimationClip {
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Default;
};

// The playing state of one clip: what the next play uses.
struct AnimationState {
    AnimationClip clip;
    WrapMode wrapMode = WrapMode::Default;
    float speed = 1;
    // Seconds into the clip; nothing advances it in the stand-in, the owner sets it.
    float time = 0;

    float length() const { return clip.length; }
    // Time over length; 0 for a clip without length.
    float normalizedTime() const { return clip.length > 0 ? time / clip.length : 0; }
    // Speed in lengths a second.
    float normalizedSpeed() const { return clip.length > 0 ? speed / clip.length : 0; }
    void setNormalizedSpeed(float s) { speed = s * clip.length; }
};

// One play the component was asked for, as it would start on a device.
struct AnimationPlay {
    std::string clip;
    bool crossFade = false;
    float fadeLength = 0;
    WrapMode wrapMode = WrapMode::Default;
    float speed = 1;
};

// The engine's legacy animation component: named clips with wrap modes and
// speeds, played at once or cross-faded. Nothing is drawn; every play is
// recorded so that callers can be checked.
class Animation : public Component {
public:
    static constexpr float kDefaultFadeLength = 0.3f;
    const char* typeName() const override { return "Animation"; }
    std::shared_ptr<Component> clone() const override { return std::make_shared<Animation>(*this); }

    // Adds (or replaces) a clip and its state.
    void AddClip(const AnimationClip& clip);
    // Null when the component has no clip of that name.
    AnimationState* GetState(std::string_view clip);
    // Every state, in the order the clips were added.
    const std::vector<AnimationState>& states() const { return states_; }
    // False (and nothing played) for an unknown clip.
    bool Play(std::string_view clip);
    bool CrossFade(std::string_view clip, float fadeLength = kDefaultFadeLength);
    // The clip played last, empty when none.
    const std::string& current() const { return current_; }
    const std::vector<AnimationPlay>& plays() const { return plays_; }

private:
    bool startClip(std::string_view clip, bool crossFade, float fadeLength);
    std::vector<AnimationState> states_;
    std::vector<AnimationPlay> plays_;
    std::string current_;
};

} // namespace zq
