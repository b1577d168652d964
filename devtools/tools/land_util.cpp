/*
 * Wires a set of on-screen buttons to the switches of a test scene. Awake records the screen size
 * and sees that a quality service exists; enabling then finds the scene's objects by path and
 * pushes out the fog, projector shadow and quality settings, so that these match their fields
 * before the first press. After that onGui runs the rest: a pressed button calls a method that
 * changes a flag or index and applies it, and the next label is read from that same field. Objects
 * that were not found stay null, and the switches that need them skip them.
 */
#include "devtools/tools/land_util.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/gui/mobile_touch_camera.h"
#include "platform/gui/on_screen_gui.h"
#include "platform/render/quality_settings.h"
#include "platform/render/shader_globals.h"
#include "platform/render/universal_additional_camera_data.h"
#include "render/features/fog_of_war.h"
#include "render/util/zq_util_render.h"
#include "world/quality/zq_gfx_mgr.h"

#include <algorithm>
#include <cstdio>

namespace zq {

namespace {

constexpr const char* kProjectorShadowPath = "Scene/Dynamic/ProjectorShadow";

// %g drops trailing zeros, so 0.9f reads "0.9" and 1 reads "1"; its six significant digits fit the
// buffer for any float.
std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

} // namespace

void LandUtil::awake() {
    auto& engine = Engine::current();
    // The size at awake: NextResolution multiplies these and not the current size, so that its
    // steps do not compound.
    screenW = engine.screen().width;
    screenH = engine.screen().height;
    engine.application().targetFrameRate = 60;
    listTrans = {transTerrianT4M, transBuilding, transStone, transTree, transMonster};
    if (!ZqGfxMgr::Instance()) ZqGfxMgr::SetInstance(&gameObject().addComponent<ZqGfxMgr>());
}

// Returns null on a miss and logs it once per path, which matters because SetProjectorShadow looks
// its object up again at each press.
GameObject* LandUtil::lookUp(const char* path) {
    if (Transform* t = transform().find(path)) return &t->gameObject();
    if (std::find(warned_.begin(), warned_.end(), path) == warned_.end()) {
        warned_.emplace_back(path);
        EngineLog::instance().warning("LandUtil: no " + std::string(path) + " under " + gameObject().name() +
                                      ": its switch does nothing");
    }
    return nullptr;
}

void LandUtil::onEnable() {
    GuiBehaviour::onEnable();
    transTerrianT4M = Ref<GameObject>(lookUp("Scene/Static/Land_Terrain"));
    transBuilding = Ref<GameObject>(lookUp("Scene/MountPoint"));
    transMonster = Ref<GameObject>(lookUp("Scene/Player"));
    transStone = Ref<GameObject>(lookUp("Scene/Static/LM1"));
    transTree = Ref<GameObject>(lookUp("Scene/Static/LM2"));
    // The references as the lookups left them, so that a switch never acts on
    // an object of an earlier scene.
    listTrans = {transTerrianT4M, transBuilding, transStone, transTree, transMonster};
    transCamera = Ref<GameObject>(lookUp("MainCamera"));
    mobileTouchCamera = Ref<MobileTouchCamera>(transCamera ? transCamera->getComponent<MobileTouchCamera>() : nullptr);
    GameObject* fog = lookUp("Scene/Dynamic/city_land_fog");
    fogOfWar = Ref<FogOfWar>(fog ? fog->getComponent<FogOfWar>() : nullptr);
    transPostprocess = Ref<GameObject>(lookUp("Scene/PostProcess"));
    SetProjectorShadow();
    ZqUtilRender::SetRenderFeature("FogOfWar", showFog);
    // Last, since it reads the camera and post-processing references found above.
    SetQuality();
}

void LandUtil::SetProjectorShadow() {
    if (GameObject* p = lookUp(kProjectorShadowPath)) p->setActive(showProjectorShadow);
    ZqUtilRender::SetRenderFeature("ProjectorShadow", showProjectorShadow);
}

void LandUtil::SetQuality() {
    QualitySettings::current().SetQualityLevel(qualityIndex);
    if (MobileTouchCamera* cam = mobileTouchCamera.get()) {
        cam->CamZoomMin = 35;
        cam->CamZoomMax = qualityIndex == 3 ? 100 : qualityIndex == 2 ? 70 : 50;
    }
    if (ZqGfxMgr* gfx = ZqGfxMgr::Instance()) {
        gfx->SetQualityLevel(qualityIndex);
        gfx->SetPostProcessing(transCamera ? &transCamera->transform() : nullptr,
                               transPostprocess ? &transPostprocess->transform() : nullptr);
    }
    // After the quality service, whose own table gives level 1 the detail of
    // level 2: the board measures level 1 at its own.
    ShaderGlobals::current().maximumLOD = qualityIndex == 3 ? 400 : qualityIndex == 2 ? 300 : 200;
    Engine::current().application().targetFrameRate = 60;
}

void LandUtil::NextResolution() {
    if (listResolution.empty()) return;
    // Wraps round, so with the default factors the step after 0.5 returns to full size.
    resolutionIndex = (resolutionIndex + 1) % static_cast<int>(listResolution.size());
    const float f = listResolution[static_cast<std::size_t>(resolutionIndex)];
    // At factor 0.5 a 1080 x 1920 screen becomes 540 x 960; the casts cut fractions off.
    Engine::current().screen().SetResolution(static_cast<int>(f * static_cast<float>(screenW)),
                                             static_cast<int>(f * static_cast<float>(screenH)), true);
}

void LandUtil::ToggleLayer(int i) {
    // A negative i turns into a huge unsigned value here, so the upper bound check rejects it too.
    const auto at = static_cast<std::size_t>(i);
    GameObject* g = at < listTrans.size() ? listTrans[at].get() : nullptr;
    if (!g || at >= listShow.size()) return;
    // Flipped only once the object is known to exist, so that a press without one leaves the flag
    // and the button's label as they were.
    listShow[at] = !listShow[at];
    g->setActive(listShow[at]);
}

// The flag flips even without a camera; with camera data, stopNaN is set whichever way the switch
// goes.
void LandUtil::TogglePostProcess() {
    showPostProcess = !showPostProcess;
    if (GameObject* cam = transCamera.get())
        if (auto* data = cam->getComponent<UniversalAdditionalCameraData>()) {
            data->stopNaN = true;
            data->renderPostProcessing = showPostProcess;
        }
}

void LandUtil::ToggleFog() {
    showFog = !showFog;
    ZqUtilRender::SetRenderFeature("FogOfWar", showFog);
}

void LandUtil::ToggleProjectorShadow() {
    showProjectorShadow = !showProjectorShadow;
    SetProjectorShadow();
}

void LandUtil::NextQuality() {
    qualityIndex = qualityIndex == 1 ? 3 : qualityIndex - 1;
    SetQuality();
}

// Levels count from 1 and the names from 0: level 3 reads index 2, and a level without a name
// leaves the bare prefix.
std::string LandUtil::QualityLabel() const {
    const int i = qualityIndex - 1;
    std::string label = "画质: ";
    if (i >= 0 && i < static_cast<int>(ListQualityName.size())) label += ListQualityName[static_cast<std::size_t>(i)];
    return label;
}

void LandUtil::onGui() {
    auto& gui = OnScreenGui::current();
    const float w = kButtonWidth, h = kButtonHeight;
    // The remainder keeps the lookup inside a list that was shortened after the index was set.
    const float factor =
        listResolution.empty() ? 1 : listResolution[static_cast<std::size_t>(resolutionIndex) % listResolution.size()];
    if (gui.LayoutButton("渲染分辨率: " + number(factor), w, h)) NextResolution();
    for (int i = 0; i < 5 && i < static_cast<int>(listName.size()); ++i) {
        // A layer without a flag counts as hidden. The button's text names what a press will do,
        // not the present state.
        const bool shown = static_cast<std::size_t>(i) < listShow.size() && listShow[static_cast<std::size_t>(i)];
        if (gui.LayoutButton((shown ? "隐藏" : "显示") + listName[static_cast<std::size_t>(i)], w, h)) ToggleLayer(i);
    }
    if (gui.LayoutButton(std::string(showPostProcess ? "关闭" : "开启") + "后处理", w, h)) TogglePostProcess();
    if (gui.LayoutButton(std::string(showFog ? "关闭" : "开启") + "迷雾", w, h)) ToggleFog();
    if (gui.LayoutButton(std::string(showProjectorShadow ? "关闭" : "开启") + "Projector投影", w, h))
        ToggleProjectorShadow();
    if (gui.LayoutButton(QualityLabel(), w, h)) NextQuality();
    const MobileTouchCamera* cam = mobileTouchCamera.get();
    gui.LayoutTextField("Camera Zoom: " + (cam ? number(cam->CamZoom) : std::string()), w, h);
}

} // namespace zq
