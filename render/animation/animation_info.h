#pragma once
#include <memory>
#include <string>

namespace zq {
struct AnimationClip;
namespace EasyGPUInstancing {
class RendererAsset;
}
} // namespace zq

namespace zq::RavorOzadod::Battle {

// The animation of one attack action.
struct AnimationInfo {
    std::string animName;
    float duration = 0;
    bool isBlendAnim = false;
    std::shared_ptr<AnimationClip> clip;
    std::shared_ptr<EasyGPUInstancing::RendererAsset> gpuAnimationAsset;
    bool useClipName = true;

    bool HasNoData() const { return !clip && !gpuAnimationAsset && !isBlendAnim; }
    // Frames at 30 a second.
    int totalFrames() const { return static_cast<int>(duration * 30); }
    // The name, duration, clip and asset (not the blend and name flags).
    void CopyData(const AnimationInfo& src);
};

} // namespace zq::RavorOzadod::Battle
