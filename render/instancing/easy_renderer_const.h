#pragma once
#include <cstdint>

namespace zq::EasyGPUInstancing {

// How a character type was baked: the vertex positions of every frame, or the
// bone matrices of every frame.
enum class BakeType : std::int32_t { VertexAnimation = 0, BoneMatrixAnimation = 1 };

// The state of one instance's animation.
enum class AnimationStatus : std::int32_t { Normal = 0, Transition = 1 };

// Whether an animator's instance goes on animating while it cannot be seen.
enum class AnimationCullingType : std::int32_t { AlwaysAnimate = 0, CullCompletely = 1 };

const char* animationStatusName(AnimationStatus s);

struct EasyRendererConst {
    // Instances per group: what one instanced draw takes.
    static constexpr std::int32_t RENDERER_GROUP_DATA_LIMIT = 1023;
    // The per-instance arrays grow in steps of this many entries.
    static constexpr std::int32_t RENDERER_GROUP_DATA_INCREASE_STEP = 256;
    // State names for the library's users; the library itself looks none up.
    static constexpr const char* KEY_ANIM_IDLE = "idle";
    static constexpr const char* KEY_ANIM_WALK = "walk";
    static constexpr const char* KEY_ANIM_RUN = "run";
    static constexpr const char* KEY_ANIM_ATTACK = "attack";
};

} // namespace zq::EasyGPUInstancing
