/*
 * Reads shader descriptions from the content folder of the source tree and checks that each one
 * parses, bears the expected name, has enough passes and declares the listed properties. Both
 * tests walk a table of cases; in the first, many names come from the constants the rendering code
 * uses, so a rename on one side only shows up here. No engine is started and nothing is drawn, so
 * passes are counted but their contents are not checked.
 */
#include "platform/render/shader.h"
#include "render/features/cloud_shadow_feature.h"
#include "render/features/copy_opaque_color_texture_feature.h"
#include "render/features/custom_post_process_pass.h"
#include "render/features/fog_of_war.h"
#include "render/features/motion_blur_render_post.h"
#include "render/features/motion_render_feature.h"
#include "render/features/post_transition_blur_wave_pass.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zq {
namespace {

// The packaged shaders carry every property the components publish on their
// materials, so content made against them sees the values.
std::shared_ptr<Shader> packaged(const std::string& file) {
    // The argument may contain folders: "Hidden/Bloom" opens Hidden/Bloom.shader.json under the
    // Shader folder. The root is a macro fixed when the test is built, not the working directory.
    const std::string path = std::string(ZQ_SOURCE_DIR) + "/content/Assets/Shader/" + file + ".shader.json";
    std::ifstream in(path);
    // The expectation records the failure and the null return lets the caller skip to the next
    // case, so one run can report several absent files.
    EXPECT_TRUE(in) << path;
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto shader = Shader::FromJson(text.str(), error);
    // A null shader means the text was refused; the parser's reason is printed beside the path, as
    // the reason alone may not tell which file it was.
    EXPECT_NE(shader, nullptr) << path << ": " << error;
    return shader;
}

// The shaders the features and the post-processing find by name are in the
// package with every pass the code draws with, so the client's renderer
// makes all its materials.
TEST(FeatureShaders, EveryShaderTheFeaturesFindIsPackagedWithItsPasses) {
    // The file and the name are separate columns, because a shader is found by the name written
    // inside the file, not by its path. An empty property list leaves only the name and the passes
    // to check.
    struct Case {
        const char* file;
        std::string name;
        int passes;
        std::vector<const char*> properties;
    };
    const Case cases[] = {
        {"Hidden/VAD_FogOfWar", "Hidden/VAD_FogOfWar", 1, {"_fogParams", "_fogIDmap", "_fogTex_ST"}},
        {"Unlit/FOW_ID_Select", FogOfWar::Constants::ShaderName, 3, {"_SourceTex", "_fogBlendTex"}},
        {"Hidden/MotionVectors/Camera", MotionVectorRenderPass::CameraShader, 1, {}},
        {"Hidden/MotionVectors/Object", MotionVectorRenderPass::ObjectShader, 1, {}},
        {"Hidden/MobileMotionBlur", MotionBlurRenderPass::MotionBlurShader, 3, {"_Intensity", "_Threshold"}},
        {"Hidden/MotionBlurDownSample", MotionBlurRenderPost::kShaderName, 6, {"_Intensity"}},
        {"Hidden/TransitionWaveBlur",
         PostTransitionBlurWavePass::CustomRenderPass::MaterialLibrary::projectorBlurShader,
         3,
         {"_SourceSize", "_DownSampleScaleFactor"}},
        {"Hidden/CloudShadow", CloudShadowFeature::kShader, 1,
         {"_Color", "_CloudTex", "_StartXYSpeedXY", "_Scale", "_WorldSize"}},
        {"Hidden/Sampling", CopyOpaqueColorTextureFeature::kSamplingShader, 1, {}},
        {"Hidden/Bloom", CustomPostProcessPass::kBloomShader, 4, {"_Params"}},
        {"Hidden/CircleBasedBloom", CustomPostProcessPass::kCircleBloomShader, 8, {"_Params"}},
        {"Hidden/GaussianDepthOfField", CustomPostProcessPass::kGaussianDepthOfFieldShader, 5, {"_CoCParams"}},
        {"Hidden/BokehDepthOfField", CustomPostProcessPass::kBokehDepthOfFieldShader, 5, {"_CoCParams"}},
        {"Hidden/FinalPost", CustomPostProcessPass::kFinalPostShader, 1, {}},
        {"Hidden/CustomUberPost", CustomPostProcessPass::kUberShader, 1, {}},
        {"Project/FullSceneTint", "Project/FullSceneTint", 1, {"_Color"}},
        {"Project/Grass", "Project/Grass", 2, {"_GrassSize"}},
    };
    for (const Case& c : cases) {
        auto shader = packaged(c.file);
        if (!shader) continue;
        EXPECT_EQ(shader->name, c.name) << c.file;
        // The count is a lower bound: with 4 for bloom, pass indices 0 to 3 must exist, and
        // further passes do no harm.
        EXPECT_GE(shader->passCount(), c.passes) << c.file;
        for (const char* p : c.properties) EXPECT_TRUE(shader->HasProperty(p)) << c.file << " " << p;
    }
}

TEST(FeatureShaders, ThePackagedShadersDeclareWhatTheComponentsSet) {
    // The file here is relative to the Project folder, so "Fur" opens Project/Fur.shader.json,
    // while the name column still carries the full "Project/Fur".
    struct Case {
        const char* file;
        const char* name;
        std::vector<const char*> properties;
    };
    const Case cases[] = {
        {"Fur", "Project/Fur", {"_FurLength", "_WobbleX", "_WobbleZ"}},
        {"VolumetricCloud", "Project/VolumetricCloud", {"_midYValue", "_cloudHeight"}},
        {"Mirror", "Project/Mirror", {"_ReflectionTex"}},
        {"Eye", "Project/Eye", {"_anteriorChamberDepth", "_radius", "_IOR", "_frontNormalW"}},
    };
    for (const Case& c : cases) {
        const std::string path =
            std::string(ZQ_SOURCE_DIR) + "/content/Assets/Shader/Project/" + c.file + ".shader.json";
        std::ifstream in(path);
        // Unlike packaged(), this ends the whole test at the first file that cannot be opened or
        // parsed, so later rows go unchecked until it is mended.
        ASSERT_TRUE(in) << path;
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto shader = Shader::FromJson(text.str(), error);
        ASSERT_NE(shader, nullptr) << path << ": " << error;
        EXPECT_EQ(shader->name, c.name);
        for (const char* p : c.properties) EXPECT_TRUE(shader->HasProperty(p)) << c.file << " " << p;
    }
}

} // namespace
} // namespace zq
