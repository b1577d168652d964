/*
 * Turns JSON template entries into camera components: registerInto binds a type name to a
 * function, which gets the component through ensure and copies the entry's values into its fields.
 * Values that break a field's rules end in a thrown Bad whose text names the field. The
 * field-of-view profile is built aside and attached only when complete.
 */
#include "world/camera/camera_component_readers.h"

#include "platform/content/template_fields.h"
#include "world/camera/camera_stack_controller.h"
#include "world/camera/zq_camera_anim_behaviour.h"
#include "world/camera/zq_camera_awake_screen_effect.h"

#include <string>

namespace zq {

using nlohmann::json;
using namespace content::fields;

namespace {

std::vector<float> floats(const json& v, const std::string& what) {
    if (!v.is_array()) throw Bad(what + " is not a list of numbers");
    std::vector<float> out;
    for (const json& n : v) out.push_back(number(n, what.c_str()));
    return out;
}

void awakeEffect(GameObject& go, const json& e) {
    auto& a = ensure<ZqCameraAwakeScreenEffect>(go);
    readInt(e, "BlurIterations", a.BlurIterations);
    readFloat(e, "BlurSpread", a.BlurSpread);
    readFloat(e, "Eclosion", a.Eclosion);
    readInt(e, "StartProgress", a.StartProgress);
    if (a.StartProgress != 0 && a.StartProgress != 1) throw Bad("StartProgress is not 0 or 1");
    readString(e, "shaderPath", a._shaderPath);
    if (auto* c = field(e, "Curve")) {
        try {
            // FromJson takes text, so the parsed value is dumped again; its invalid_argument
            // becomes a Bad, like the other errors of an entry.
            a.Curve = AnimationCurve::FromJson(c->dump());
        } catch (const std::invalid_argument& bad) {
            throw Bad(std::string("Curve: ") + bad.what());
        }
    }
}

void animBehaviour(GameObject& go, const json& e) {
    auto& b = ensure<ZqCameraAnimBehaviour>(go);
    auto* skills = field(e, "skills");
    // An entry without skills leaves the present profile as it is.
    if (!skills) return;
    if (!skills->is_array()) throw Bad("skills is not a list");
    auto profile = std::make_shared<ZqAnimationCurveProfile>();
    for (const json& s : *skills) {
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string())
            throw Bad("a skill of skills has no name");
        CameraFovParam p;
        if (s.contains("fov")) p.listFov = floats(s["fov"], "fov");
        if (s.contains("time")) p.listTime = floats(s["time"], "time");
        // Values and times pair by index: two fov values with one time are refused, while a skill
        // with neither passes with empty lists.
        if (p.listFov.size() != p.listTime.size())
            throw Bad("fov and time of " + s["name"].get<std::string>() + " differ in length");
        profile->listSkillName.push_back(s["name"].get<std::string>());
        profile->listCameraFovParam.push_back(std::move(p));
    }
    // Reached only if no skill threw; until here the component keeps its former profile.
    b.fovAnimationCurveProfile = std::move(profile);
}

} // namespace

void CameraComponentReaders::registerInto(content::TemplateComponentReaders& readers) {
    readers.add("CameraStackController", [](GameObject& go, const json& e) {
        readInt(e, "depth", ensure<CameraStackController>(go).depth);
    });
    readers.add("ZqCameraAwakeScreenEffect", awakeEffect);
    readers.add("ZqCameraAnimBehaviour", animBehaviour);
}

void registerCameraContent(content::TemplateComponentReaders& readers) {
    CameraComponentReaders::registerInto(readers);
}

} // namespace zq
