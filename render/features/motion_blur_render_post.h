#pragma once
#include <array>
#include <memory>
#include <string>

namespace zq {

class Camera;
class CommandBuffer;
class Material;
class MotionBlurNew;
class ScriptableRenderContext;

// Shrinks the screen's motion vectors into a pyramid of small two-channel
// targets and leaves a one-eighth-size sample area ("_motionBlurSampleArea")
// for the post-processing's motion-blur composite to read.
class MotionBlurRenderPost {
public:
    static constexpr const char* kShaderName = "Hidden/MotionBlurDownSample";
    static constexpr const char* kProfilingTag = "Motion Blur";
    static constexpr const char* downsize2Id = "_motionBlurDownsize2";
    static constexpr const char* sample3x3Id = "_motionBlurSampleArea";
    static constexpr const char* _MotionVectorTexture = "_MotionVectorTexture";
    static constexpr int MaxBlurInterations = 8;
    // "_motionBlurDownId0" .. "_motionBlurDownId7".
    static const std::array<std::string, MaxBlurInterations> blurDownId;

    // Keeps the component; makes the material the first time.
    void Setup(const MotionBlurNew& motionBlur);
    // Records the pyramid; a preview camera records nothing.
    void Execute(CommandBuffer& cmd, const Camera& camera);
    // Lets the sample area go.
    void Release(CommandBuffer& cmd);
    // Runs the buffer on the context and empties it.
    void ExecuteCommand(ScriptableRenderContext& context, CommandBuffer& cmd);

    std::shared_ptr<Material> m_Material;
    const MotionBlurNew* m_MotionBlur = nullptr;
};

} // namespace zq
