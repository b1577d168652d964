#include "world/scene/scenery_component_readers.h"

#include "platform/content/template_fields.h"
#include "world/scene/zq_manor_camera_ctrl.h"
#include "world/scene/zq_map_input_controller.h"
#include "world/scene/zq_obj_mouse_event.h"

#include <stdexcept>
#include <string>

namespace zq {

using nlohmann::json;
using namespace content::fields;

namespace {

// A curve as the media readers take one: keys [time, value] or [time, value, inTangent, outTangent].
void readCurve(const json& e, const char* key, AnimationCurve& out) {
    auto* c = field(e, key);
    if (!c) return;
    try {
        out = AnimationCurve::FromJson(c->dump());
    } catch (const std::invalid_argument& bad) {
        throw Bad(std::string(key) + ": " + bad.what());
    }
}

void manorCamera(GameObject& go, const json& e) {
    auto& m = ensure<ZqManorCameraCtrl>(go);
    readFloat(e, "cameraFocusOnTime", m.cameraFocusOnTime);
    readFloat(e, "cameraHoverTime", m.cameraHoverTime);
    readFloat(e, "cameraFocusOffTime", m.cameraFocusOffTime);
    readFloat(e, "buildingNameShowTime", m.buildingNameShowTime);
    readFloat(e, "cameraFocusOnSpeed", m.cameraFocusOnSpeed);
    readCurve(e, "animationCurve", m.animationCurve);
}

} // namespace

void registerSceneryContent(content::TemplateComponentReaders& readers) {
    readers.add("ZqMapInputController",
                [](GameObject& go, const json&) { ensure<ZqMapInputController>(go); });
    readers.add("ZqObjMouseEvent", [](GameObject& go, const json&) { ensure<ZqObjMouseEvent>(go); });
    readers.add("ZqManorCameraCtrl", manorCamera);
}

} // namespace zq
