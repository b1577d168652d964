#pragma once
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"

namespace zq::scenetest {

// An engine with its log captured, the process state reset around it.
struct SceneWorld {
    Engine engine;
    LogCapture log;
    SceneWorld() { resetSingletons(); }
    ~SceneWorld() { resetSingletons(); }
};

// A 1000 x 1000 screen and an orthographic main camera, 100 pixels a unit,
// at z = -10 looking along +z: screen (500, 500) is the world's origin.
inline Camera& mapCamera(Engine& engine) {
    engine.screen().width = 1000;
    engine.screen().height = 1000;
    GameObject& cam = GameObject::create("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({0, 0, -10});
    return cam.addComponent<Camera>();
}

} // namespace zq::scenetest
