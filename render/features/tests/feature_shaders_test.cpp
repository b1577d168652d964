#include "platform/render/shader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zq {
namespace {

// The packaged shaders carry every property the components publish on their
// materials, so content made against them sees the values.
TEST(FeatureShaders, ThePackagedShadersDeclareWhatTheComponentsSet) {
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
