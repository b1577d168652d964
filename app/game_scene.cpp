#include "app/game_scene.h"

#include "core/main/zq_main.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zq::app {

void registerGameScene(Engine& engine) {
    engine.scenes().registerScene("main", [](Scene&) {
        GameObject& root = GameObject::create("main");
        GameObject::create("ui_root", &root.transform());
        GameObject::create("pool", &root.transform());
        root.addComponent<ZqMain>();
    });
}

} // namespace zq::app
