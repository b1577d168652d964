/*
 * Keeps a mask texture of opened areas and publishes it, its world mapping and the highlighted
 * area as global shader values. onEnable builds material and mask, wipes the mask and opens the
 * default areas. ClearFog and UnlockArea both end in paint, which draws an area's shape into the
 * mask. Selecting and unlocking share m_unlockingParam, the unlocking texture and SelectColor's
 * alpha, and isSelecting and isUnlocking tell which is under way.
 */
#include "render/features/fog_of_war.h"

#include "core/common/zq_singleton.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/shader_globals.h"
#include "platform/render/texture_2d.h"
#include "ui/texture_library.h"

namespace zq {

namespace {
// Points to the live component without owning it; awake fills it and onDestroy empties it.
struct Live : ZqSingleton<Live> {
    FogOfWar* fog = nullptr;
};

Vector4 asVector(Color c) { return {c.r, c.g, c.b, c.a}; }
float frameTime() { return static_cast<float>(Engine::current().time().deltaTime()); }
} // namespace

FogOfWar* FogOfWar::instance() { return Live::Instance().fog; }

void FogOfWar::awake() { Live::Instance().fog = this; }

void FogOfWar::onDestroy() {
    // Another component's awake may have taken the slot since, and that one must stay registered.
    if (Live::Instance().fog == this) Live::Instance().fog = nullptr;
    m_MaskRT.reset();
    m_Material.reset();
}

void FogOfWar::onEnable() {
    // Routines stopped with the disabling: what they were showing ends here.
    isSelecting = false;
    isUnlocking = false;
    if (!m_BlitShader) m_BlitShader = Shader::Find(Constants::ShaderName);
    if (!m_Material) m_Material = std::make_shared<Material>(m_BlitShader);
    if (!m_MaskRT) {
        RenderTextureDescriptor d;
        d.width = 256;
        d.height = 256;
        d.colorFormat = RenderTextureFormat::R8;
        m_MaskRT = std::make_shared<RenderTexture>(d);
        m_MaskRT->name = Constants::FogMask;
        m_MaskRT->keepTexels();
    }
    // A mask kept from an earlier enabling still holds its opened areas, so it is wiped before the
    // defaults are painted.
    drawMask(2);
    m_Material->SetTexture(Constants::_SourceTex, m_MaskRT);
    m_unlockingParam = {-1, 0, 0, 0};
    publishUnlocking(m_unlockingParam);
    ShaderGlobals::current().SetGlobalTexture(Constants::_fogUnlockingTex, nullptr);
    placeMask();
    if (m_MaskRT) ShaderGlobals::current().SetGlobalTexture(Constants::_fogIDmap, m_MaskRT);
    // Comes last because the routine paints during this call and needs the material and mask made
    // above.
    ClearFog(listDefaultClearedFogIndex);
}

void FogOfWar::update() {
    if (!isSelecting) return;
    // z counts the seconds since SelectArea, which sets it back to 0.
    m_unlockingParam.z += frameTime();
    publishUnlocking(m_unlockingParam);
}

void FogOfWar::placeMask() {
    const float s = m_TerrainSize;
    const Vector3 p = transform().position();
    // Measured in terrain sizes: with a size of 256 and x at 128 the result is (128 - 128) / 256 =
    // 0, and at the origin it is -0.5. The size divides everything here, so it must not be 0.
    m_WorldPos = {(p.x - s / 2) / s, (p.y - s / 2) / s, (p.z - s / 2) / s};
    _fogTex_ST = {1 / s, 1 / s, m_WorldPos.x, m_WorldPos.z};
    ShaderGlobals::current().SetGlobalVector(Constants::_fogTex_ST, _fogTex_ST);
}

void FogOfWar::publishUnlocking(Vector4 v) { ShaderGlobals::current().SetGlobalVector(Constants::_unlocking, v); }

void FogOfWar::publishSelectColor(float alpha) {
    SelectColor.a = alpha;
    ShaderGlobals::current().SetGlobalVector(Constants::_SelectColor, asVector(SelectColor));
}

void FogOfWar::drawMask(int pass) { Graphics::Blit(nullptr, m_MaskRT, m_Material, pass); }

std::shared_ptr<Texture2D> FogOfWar::area(int idx) {
    auto t = m_TextureLibrary ? m_TextureLibrary->find(idx) : nullptr;
    // Without a library there is no warning, only for an id the library does not know.
    if (!t && m_TextureLibrary)
        EngineLog::instance().warning("FogOfWar: no area texture for id " + std::to_string(idx) + "; left as it is");
    return t;
}

void FogOfWar::paint(const std::shared_ptr<Texture2D>& t) {
    if (!t || !m_Material) return;
    m_Material->SetTexture(Constants::_BlendTex, t);
    drawMask(1);
}

void FogOfWar::ClearFog(const std::vector<int>& listArea) {
    // Finished routines are dropped so the list does not grow; those still running must stay in
    // it, because ResetFog stops them through it.
    std::erase_if(clears_, [](const RoutineHandle& h) { return !h.running(); });
    RoutineHandle h = startRoutine(clearRoutine(listArea));
    if (h.running()) clears_.push_back(h);
    clearing_ = h;
}

// The list is taken by value because the routine can outlive the caller's vector.
Routine FogOfWar::clearRoutine(std::vector<int> list) {
    if (!m_TextureLibrary) {
        co_await nextFrame();
        co_return;
    }
    // Resolved once, so an id without a shape warns once a call.
    std::vector<std::shared_ptr<Texture2D>> shapes;
    for (int id : list)
        if (auto t = area(id)) shapes.push_back(std::move(t));
    for (const auto& t : shapes) paint(t);
    // Painted once more from the last: the last inside the call, each earlier
    // one at a frame's end, so the mask's readers see them arrive in turn.
    for (std::size_t i = shapes.size(); i-- > 0;) {
        // With three shapes, index 2 is painted now, 1 at the first frame end and 0 at the second.
        paint(shapes[i]);
        if (i > 0) co_await endOfFrame();
    }
    co_await nextFrame();
}

void FogOfWar::ResetFog(const std::vector<int>& listArea) {
    // Earlier clears still painting at frame ends would bring back areas the
    // reset closed.
    for (const RoutineHandle& h : clears_) stopRoutine(h);
    clears_.clear();
    drawMask(2);
    ClearFog(listArea);
}

void FogOfWar::SelectArea(int idx) {
    if (!m_TextureLibrary) return;
    auto t = area(idx);
    if (!t) return;
    ShaderGlobals::current().SetGlobalTexture(Constants::_fogUnlockingTex, t);
    m_unlockingParam = {1, 1, 0, 0};
    publishUnlocking(m_unlockingParam);
    publishSelectColor(1);
    isSelecting = true;
}

void FogOfWar::CancelSelectArea() {
    isSelecting = false;
    m_unlockingParam.x = -1;
    publishUnlocking(m_unlockingParam);
    ShaderGlobals::current().SetGlobalTexture(Constants::_fogUnlockingTex, nullptr);
    publishSelectColor(0);
}

void FogOfWar::UnlockArea(int idx) {
    isSelecting = false;
    // One unlock at a time, as they share the published values. The selection has ended by now
    // even if the call goes no further.
    if (!m_TextureLibrary || isUnlocking) return;
    auto t = area(idx);
    if (!t) return;
    isUnlocking = true;
    ShaderGlobals::current().SetGlobalTexture(Constants::_fogUnlockingTex, t);
    m_unlockingParam.x = 1;
    m_unlockingParam.y = 1;
    publishUnlocking(m_unlockingParam);
    publishSelectColor(1);
    startRoutine(unlockRoutine(t, m_unlockingParam, keepTime));
}

// Counts down on its own copy u. With d = 5 and a first frame of 0.5 seconds, y becomes 4.5 / 5 =
// 0.9. A d of 0 or less opens the area at once.
Routine FogOfWar::unlockRoutine(std::shared_ptr<Texture2D> shape, Vector4 u, float d) {
    if (d > 0) {
        float a = d;
        while (a > 0) {
            const float dt = frameTime();
            a -= dt;
            u.y = a / d;
            publishUnlocking(u);
            co_await seconds(dt);
        }
    }
    // The highlight is withdrawn before the area is painted, and isUnlocking falls last, so no
    // other unlock starts in between.
    m_unlockingParam.x = -1;
    publishUnlocking(m_unlockingParam);
    ShaderGlobals::current().SetGlobalTexture(Constants::_fogUnlockingTex, nullptr);
    paint(shape);
    isUnlocking = false;
}

} // namespace zq
