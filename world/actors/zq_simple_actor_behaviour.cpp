/*
 * Gathers material copies at start, lights them from the profile and releases them at the end.
 * listMaterial and owners_ grow together, so one index names a copy and its renderer.
 */
#include "world/actors/zq_simple_actor_behaviour.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "world/actors/zq_actor_profile.h"

namespace zq {

void ZqSimpleActorBehaviour::SetMatParam(Material& m) const {
    if (!profile) return;
    const Vector3& d = profile->LitDir;
    m.SetVector("_LitDir", {d.x, d.y, d.z, 0});
    profile->WriteTo(m, false);
}

void ZqSimpleActorBehaviour::start() {
    if (!commonProfile || !profile) return;
    for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(false)) {
        auto m = r->material();
        if (!m) continue;
        listMaterial.push_back(m);
        owners_.emplace_back(r);
        SetMatParam(*m);
    }
}

void ZqSimpleActorBehaviour::onDestroy() {
    for (std::size_t i = listMaterial.size(); i-- > 0;) {
        Renderer* r = i < owners_.size() ? owners_[i].get() : nullptr;
        // A copy is released only while its renderer still exists and still draws that same copy;
        // a material put there later is left alone.
        if (r && r->drawnMaterial() == listMaterial[i].get()) r->destroyMaterialInstance();
    }
    listMaterial.clear();
    owners_.clear();
}

} // namespace zq
