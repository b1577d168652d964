/*
 * Gives the materials below an object the shader Shader::Find returns for their present shader's
 * name; one Rebinder is passed through the renderers and then the graphics, so its count and its
 * set of warned names cover the whole run.
 */
#include "render/features/reset_material_tool.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"

#include <set>

namespace zq {

namespace {

struct Rebinder {
    std::set<std::string> missing;
    int changed = 0;
    void operator()(const std::shared_ptr<Material>& m) {
        if (!m || !m->shader || m->shader->name.empty()) return;
        std::shared_ptr<Shader> found = Shader::Find(m->shader->name);
        if (!found) {
            // insert reports true on the first meeting of a name, so ten materials lacking the
            // same shader log one line.
            if (missing.insert(m->shader->name).second)
                EngineLog::instance().warning("ResetMaterialTool: no shader \"" + m->shader->name +
                                              "\"; the material keeps its own");
            return;
        }
        // Compared before the move empties found. A shared material met again already holds the
        // found shader and is not counted twice.
        if (found != m->shader) ++changed;
        m->shader = std::move(found);
    }
};

template <class T>
void eachGraphic(const GameObject& root, Rebinder& rebind) {
    for (T* g : root.getComponentsInChildren<T>(true)) rebind(g->material);
}

} // namespace

void ResetMaterialTool::awake() { ResetAll(); }

int ResetMaterialTool::ResetAll() {
    Rebinder rebind;
    for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(true))
        for (const auto& m : r->sharedMaterials()) rebind(m);
    eachGraphic<Image>(gameObject(), rebind);
    eachGraphic<RawImage>(gameObject(), rebind);
    eachGraphic<SkeletonGraphic>(gameObject(), rebind);
    return rebind.changed;
}

} // namespace zq
