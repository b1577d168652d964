/*
 * Waits a tenth of a second after start in a routine, then packs the live lights of the list into
 * two parallel arrays, position with range and colour with intensity, and sets them as shader
 * globals together with their count and a keyword. Destroying the component turns the keyword off
 * and leaves the other globals as they were.
 */
#include "render/features/multi_lits_container.h"

#include "platform/base/log.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/render/light.h"
#include "platform/render/shader_globals.h"

#include <string>

namespace zq {

namespace {

Routine initLater(MultiLitsContainer& c) {
    co_await seconds(0.1f);
    c.Init();
}

} // namespace

void MultiLitsContainer::start() { startRoutine(initLater(*this)); }

void MultiLitsContainer::Init() {
    // An empty list sets nothing at all, the keyword included.
    if (pointLightList.empty()) return;
    if (static_cast<int>(pointLightList.size()) > kMaxLights)
        EngineLog::instance().warning("MultiLitsContainer: " + std::to_string(pointLightList.size()) +
                                      " lights, only the first " + std::to_string(kMaxLights) +
                                      " are published");
    std::vector<Vector4> positions(kMaxLights, Vector4{0, 0, 0, 0});
    std::vector<Vector4> colours(kMaxLights, Vector4{0, 0, 0, 0});
    // Falls behind i once a light is gone, so the entries stay packed: a list of A, gone, B fills
    // entries 0 and 1 and publishes a count of 2.
    int count = 0;
    for (int i = 0; i < kMaxLights && i < static_cast<int>(pointLightList.size()); ++i) {
        const Light* l = pointLightList[i].get();
        // A light gone since the content was made takes no entry.
        if (!l) continue;
        const Vector3 p = l->transform().position();
        positions[count] = {p.x, p.y, p.z, l->range};
        colours[count] = {l->color.r, l->color.g, l->color.b, l->intensity};
        ++count;
    }
    auto& g = ShaderGlobals::current();
    g.SetGlobalFloat("_LitCount", static_cast<float>(count));
    g.SetGlobalVectorArray("_LitPosList", std::move(positions));
    g.SetGlobalVectorArray("_LitColList", std::move(colours));
    g.SetGlobalFloat("_MultiLitDistance", multiLitDistance);
    g.EnableKeyword("_ADDLITS");
}

void MultiLitsContainer::onDestroy() { ShaderGlobals::current().DisableKeyword("_ADDLITS"); }

void MultiLitsContainer::remapReferences(const ObjectRemap& copies) {
    for (auto& l : pointLightList) copies.apply(l);
}

} // namespace zq
