/*
 * The load runs to its end before the operation is marked complete, so whoever sees it done can
 * read scene at once, null included.
 */
#include "resources/assets/scene_load_operation.h"

#include "platform/engine/engine.h"

namespace zq::ZqFw {

std::shared_ptr<SceneLoadOperation> SceneLoadOperation::Start(const std::string& name, bool additive) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->scene = Engine::current().scenes().loadScene(name, additive ? LoadSceneMode::Additive
                                                                    : LoadSceneMode::Single);
    op->complete();
    return op;
}

} // namespace zq::ZqFw
