/*
 * Copies the children of a layout object into the active scene in separate passes: clone, redirect
 * references, add as roots, wake. Waking comes last so that code run by one root finds the others
 * complete and in the scene.
 */
#include "platform/engine/scene_layout.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/internal.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"

#include <memory>

namespace zq {

using detail::Lifecycle;

std::vector<GameObject*> instantiateLayout(const GameObject& layout,
                                           const std::function<bool(const GameObject&)>& take) {
    Engine& engine = Engine::current();
    engine.noteStructureChange();
    ObjectRemap copies;
    std::vector<std::shared_ptr<GameObject>> made;
    const Transform& root = layout.transform();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        const GameObject& node = root.getChild(i).gameObject();
        if (!take || take(node)) made.push_back(Lifecycle::cloneTree(node, &copies));
    }
    // Needs the finished map: the first child may refer to the last, whose copy is recorded only
    // when the cloning loop ends.
    for (const auto& copy : made) Lifecycle::remapTree(*copy, copies);
    Scene& scene = engine.scenes().activeScene();
    std::vector<GameObject*> roots;
    for (auto& copy : made) {
        // Taken before the move below, which leaves copy null.
        GameObject& g = *copy;
        Lifecycle::addRoot(scene, std::move(copy));
        Lifecycle::setScene(g, &scene);
        roots.push_back(&g);
    }
    // A root that wakes may move itself to another scene: the list is ours.
    for (GameObject* g : roots)
        if (g->activeInHierarchy()) Lifecycle::activateTree(*g);
    return roots;
}

} // namespace zq
