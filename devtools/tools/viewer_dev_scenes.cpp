/*
 * Adds a console to each of the two viewer scenes once their root objects exist. Each method looks
 * up the roots it needs by name and, if one or its component is missing, logs a warning and makes
 * no console at all. Otherwise it registers watches, small functions that return the present state
 * as text. They hold Refs rather than pointers, so a destroyed object reads as "gone".
 */
#include "devtools/tools/viewer_dev_scenes.h"

#include "devtools/tools/cm_boss.h"
#include "devtools/tools/dev_scene_console.h"
#include "devtools/tools/dev_scenes.h"
#include "devtools/tools/human_rotate.h"
#include "devtools/tools/test_cylinder.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <cmath>
#include <string>
#include <string_view>

namespace zq {

namespace {

// Where an object stands, for the console; "gone" once it is destroyed.
DevSceneConsole::Reading positionOf(GameObject& go) {
    return [at = Ref<GameObject>(go)] {
        return at ? "at " + DevSceneConsole::Format(at->transform().position()) : std::string("gone");
    };
}

} // namespace

void ViewerDevScenes::CompleteModel(const std::vector<GameObject*>& roots) {
    auto named = [&](std::string_view name) { return DevScenes::RootNamed(roots, name); };
    GameObject* drum = named("Drum");
    GameObject* model = named("Model");
    GameObject* crate = named("Crate");
    // Stays null when the drum itself is missing, so the one test of cylinder below covers both
    // cases.
    auto* cylinder = drum ? drum->getComponent<TestCylinder>() : nullptr;
    if (!cylinder || !model || !crate) {
        EngineLog::instance().warning("model_viewer: no \"Drum\", \"Model\" or \"Crate\"; no console");
        return;
    }
    // A released spin slows over many frames; written once it has stopped.
    constexpr int kSlowing = 5;
    auto& console = GameObject::create("Console").addComponent<DevSceneConsole>();
    console.Watch("drum", [c = Ref<TestCylinder>(*cylinder)] {
        return c ? "leading item in slot " + std::to_string(c->endIndex) : std::string("gone");
    });
    console.Watch("model", [m = Ref<GameObject>(*model)] {
        if (!m) return std::string("gone");
        // Rounding comes before the wrap, so 359.6 becomes 360 and then 0 rather than "360".
        // Adding 360 brings a negative angle into range: -90 gives 270.
        const float y = std::fmod(std::round(m->transform().eulerAngles().y) + 360, 360.0f);
        return "turned to " + std::to_string(static_cast<int>(y)) + " degrees";
    }, kSlowing);
    console.Watch("crate", positionOf(*crate), kSlowing);
}

void ViewerDevScenes::CompleteBoss(const std::vector<GameObject*>& roots) {
    GameObject* cam = DevScenes::RootNamed(roots, "Main Camera");
    GameObject* viewer = DevScenes::RootNamed(roots, "BossViewer");
    // Null without a viewer too, so the test below needs to look only at boss and cam.
    auto* boss = viewer ? viewer->getComponent<CM_Boss>() : nullptr;
    if (!cam || !boss) {
        EngineLog::instance().warning("boss_viewer: no \"Main Camera\" or CM_Boss on \"BossViewer\"; no console");
        return;
    }
    auto& console = GameObject::create("Console").addComponent<DevSceneConsole>();
    console.Watch("boss camera", [b = Ref<CM_Boss>(*boss)] {
        if (!b) return std::string("gone");
        return "CameraAni " + std::to_string(b->CameraAni) + ", Return " + (b->Return ? "on" : "off");
    });
    console.Watch("camera", positionOf(*cam), 3);
}

} // namespace zq
