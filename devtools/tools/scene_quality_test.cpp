/*
 * Installs its own quality service at awake and draws one button whose press moves the level on
 * and hands it to the current service, followed by the camera and volume references.
 */
#include "devtools/tools/scene_quality_test.h"

#include "devtools/tools/quality_button.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/gui/on_screen_gui.h"
#include "world/quality/zq_gfx_mgr.h"

namespace zq {

void SceneQualityTest::awake() {
    auto& gfx = gameObject().addComponent<ZqGfxMgr>();
    // Set before any press, since onGui reaches the service through Instance.
    ZqGfxMgr::SetInstance(&gfx);
    gfx.SetQualityLevel(quality);
}

std::string SceneQualityTest::GetQualityName() const { return QualityButton::GetQualityName(quality); }

void SceneQualityTest::onGui() {
    // Built at the first draw and kept, so that the skin is not read at each one.
    if (!gUIStyle) gUIStyle = QualityButton::Style();
    const auto& screen = Engine::current().screen();
    if (!OnScreenGui::current().Button(QualityButton::Place(screen.width, screen.height), QualityButton::Label(quality),
                                       *gUIStyle))
        return;
    quality = QualityButton::Next(quality);
    if (auto* gfx = ZqGfxMgr::Instance()) {
        gfx->SetQualityLevel(quality);
        gfx->SetPostProcessing(transCamera.get(), transPostProcess.get());
    }
}

void SceneQualityTest::remapReferences(const ObjectRemap& copies) {
    copies.apply(transCamera);
    copies.apply(transPostProcess);
}

} // namespace zq
