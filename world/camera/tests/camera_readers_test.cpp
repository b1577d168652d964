/*
 * Decodes template texts through the real asset decoder and checks that the camera readers fill
 * the components they name. One template carries a stack controller, a screen effect and an
 * animation behaviour together; a list of faulty entries then has to fail as whole templates. The
 * fixture registers the readers before a text is decoded.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "world/camera/camera_component_readers.h"
#include "world/camera/camera_stack_controller.h"
#include "world/camera/zq_camera_anim_behaviour.h"
#include "world/camera/zq_camera_awake_screen_effect.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct CameraReaders : ::testing::Test {
    Engine engine;
    LogCapture log;
    // The readers are added after the reset, so that it cannot take them away again.
    CameraReaders() {
        resetSingletons();
        CameraComponentReaders::registerInto(content::TemplateComponentReaders::Instance());
    }
    ~CameraReaders() override { resetSingletons(); }
    // Gives null when decoding fails, with the reason in error; the faulty entries below rely on
    // that.
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error));
    }
};

TEST_F(CameraReaders, TheStackTheTransitionAndTheProfilesComeFromTemplates) {
    std::string error;
    // The values differ from one another so that a swapped field would show. The curve mixes a key
    // of two numbers with one of four, and both must be accepted.
    auto t = load(R"({"name": "Story", "components": [
        {"type": "CameraStackController", "depth": 2},
        {"type": "ZqCameraAwakeScreenEffect", "BlurIterations": 3, "BlurSpread": 1.5, "Eclosion": 0.2,
         "StartProgress": 1, "shaderPath": "Shader/Other", "Curve": [[0, 1], [2, 0, -0.5, -0.5]]},
        {"type": "ZqCameraAnimBehaviour", "skills": [{"name": "slash", "fov": [40, 55], "time": [0, 0.3]}]}]})",
                  error);
    ASSERT_TRUE(t) << error;
    const GameObject& root = *t->root;
    EXPECT_EQ(root.getComponent<CameraStackController>()->depth, 2);
    auto* a = root.getComponent<ZqCameraAwakeScreenEffect>();
    EXPECT_EQ(a->BlurIterations, 3);
    EXPECT_FLOAT_EQ(a->BlurSpread, 1.5f);
    EXPECT_FLOAT_EQ(a->Eclosion, 0.2f);
    EXPECT_EQ(a->StartProgress, 1);
    EXPECT_EQ(a->_shaderPath, "Shader/Other");
    EXPECT_EQ(a->Curve.length(), 2);
    // The second key sits at time 2 with value 0, so evaluating there must give that value
    // exactly.
    EXPECT_FLOAT_EQ(a->Curve.Evaluate(2), 0);
    auto* fov =
        root.getComponent<ZqCameraAnimBehaviour>()->fovAnimationCurveProfile->GetCameraFovParam("slash");
    ASSERT_TRUE(fov);
    EXPECT_EQ(fov->listFov, (std::vector<float>{40, 55}));

    // One broken rule per entry: a start other than 0 or 1, a curve key with a single number, and
    // one fov value without a time.
    for (const char* bad :
         {R"({"type": "ZqCameraAwakeScreenEffect", "StartProgress": 2})",
          R"({"type": "ZqCameraAwakeScreenEffect", "Curve": [[0]]})",
          R"({"type": "ZqCameraAnimBehaviour", "skills": [{"name": "a", "fov": [1], "time": []}]})"}) {
        EXPECT_FALSE(load(std::string(R"({"name": "T", "components": [)") + bad + "]}", error)) << bad;
    }
}

} // namespace
} // namespace zq
