/*
 * Swaps two terrain versions by comparing the camera's height with a band from fadeDistance to
 * fadeDistance + fadeWidth. Static mode works from the current height alone. Animation mode needs
 * preDistance, the height of the last frame, to notice an edge being crossed, and it carries
 * state, signAnim and curAlpha from frame to frame. start shows the detailed version, and update
 * does nothing without a camera.
 */
#include "world/scene/guildwar_terrain_lod.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "world/quality/zq_gfx_mgr.h"

namespace zq {

void GuildwarTerrainLod::showDetailed(bool on) {
    for (auto& r : terrainLod0)
        if (GameObject* g = r.get()) g->setActive(on);
}

void GuildwarTerrainLod::showCoarse(bool on) {
    if (MeshRenderer* r = terrainLod1.get()) r->gameObject().setActive(on);
}

void GuildwarTerrainLod::setCoarseAlpha(float alpha) {
    MeshRenderer* r = terrainLod1.get();
    // The material is shared, so other renderers that use it change too. Red, green and blue are
    // set to 1, which replaces any tint.
    if (r && r->sharedMaterial) r->sharedMaterial->SetColor("_Color", Color{1, 1, 1, alpha});
}

void GuildwarTerrainLod::start() {
    const ZqGfxMgr* gfx = ZqGfxMgr::Instance();
    Camera* camera = mainCamera.get();
    // On quality level 0 preDistance keeps its default of 0, so a camera that begins above the
    // band counts as having just crossed it and Animation mode starts to fade at once. Otherwise
    // nothing fades until the camera really crosses an edge.
    if (camera && !(gfx && gfx->qualityLevel == 0)) preDistance = camera->transform().position().y;
    showDetailed(true);
    showCoarse(false);
}

void GuildwarTerrainLod::update() {
    Camera* camera = mainCamera.get();
    if (!camera) return;
    const float h = camera->transform().position().y;
    const float top = fadeDistance + fadeWidth;
    if (mode == MoveMode::Static) {
        if (h > top) {
            showDetailed(false);
            showCoarse(true);
            setCoarseAlpha(1);
        } else if (h < fadeDistance) {
            showDetailed(true);
            showCoarse(false);
        } else {
            showDetailed(true);
            showCoarse(true);
            // With fadeDistance 10 and fadeWidth 5, a height of 12.5 gives about 0.5. The small
            // addend prevents a division by zero when fadeWidth is 0.
            setCoarseAlpha((h - fadeDistance) / (fadeWidth + 0.0001f));
        }
    } else if (mode == MoveMode::Animation) {
        // Up needs the top edge crossed and down the bottom one, so movement inside the band
        // starts nothing. A reversal halfway goes on from the present curAlpha.
        if (h > top && preDistance <= top) {
            state = MoveState::Up;
            signAnim = 1;
            showCoarse(true);
        } else if (h < fadeDistance && preDistance >= fadeDistance) {
            state = MoveState::Down;
            signAnim = -1;
            showDetailed(true);
            showCoarse(true);
        }
        if (state != MoveState::None) {
            // The alpha is applied before it is stepped, so the end of an upward fade has to set 1
            // itself. The detailed version stays visible until then, which leaves no gap in the
            // ground.
            setCoarseAlpha(curAlpha);
            curAlpha += signAnim * animSpeed;
            if (state == MoveState::Down && curAlpha <= 0) {
                state = MoveState::None;
                showCoarse(false);
            } else if (state == MoveState::Up && curAlpha >= 1) {
                state = MoveState::None;
                showDetailed(false);
                setCoarseAlpha(1);
            }
        }
    }
    preDistance = h;
}

void GuildwarTerrainLod::remapReferences(const ObjectRemap& copies) {
    copies.apply(mainCamera);
    for (auto& r : terrainLod0) copies.apply(r);
    copies.apply(terrainLod1);
}

} // namespace zq
