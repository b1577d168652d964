#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace zq {
struct AnimationClip;
}

namespace zq::EasyGPUInstancing {

// The baking tool's settings for one clip; kept with the baking set-up, not
// with the baked asset.
struct AnimationClipInfo {
    bool skip = false;
    std::string animName;
    std::shared_ptr<AnimationClip> clip;
    float transition = 0;
    bool isDefault = false;
    bool isLoop = false;
    float frameRate = 0;
    bool isPreviewing = false;
    bool applyRootMotion = false;
    bool isPlaying = false;
    std::int64_t lastUpdateTime = 0;
    float currentTime = 0;

    // The frames the clip bakes into; 0 without a clip.
    int FrameCount() const;
};

} // namespace zq::EasyGPUInstancing
