/*
 * The material fetched at start is shifted by each update and released at destruction.
 */
#include "core/extensions/zq_transform_util.h"

#include "platform/engine/game_object.h"
#include "platform/render/renderer.h"

namespace zq {

// The material and offset are left out, so a copy fetches its own at start.
std::shared_ptr<Component> ZqTransformUtil::clone() const {
    auto c = std::make_shared<ZqTransformUtil>();
    c->isRollUV = isRollUV;
    c->rollUVSpeed = rollUVSpeed;
    return c;
}

void ZqTransformUtil::start() {
    if (Renderer* r = gameObject().getComponent<Renderer>()) material = r->material();
}

void ZqTransformUtil::update() {
    if (!isRollUV) return;
    texOffset.x += rollUVSpeed;
    if (material) material->SetTextureOffset("_MainTex", texOffset);
}

void ZqTransformUtil::onDestroy() {
    if (!material) return;
    // If the renderer has since been given another material, that one is left alone.
    if (Renderer* r = gameObject().getComponent<Renderer>(); r && r->material() == material)
        r->destroyMaterialInstance();
    material.reset();
}

} // namespace zq
