/*
 * Passes route commands on to ZqLineRendererMgr by name. Play, Puase, ResetPoint and
 * UpdateStopIndex each register this component under the route name first, so the manager knows
 * the route's component before it acts. Play also keeps the name in _name, which onDestroy uses to
 * clear that route.
 */
#include "world/fx/zq_line_renderer.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "world/fx/zq_line_renderer_mgr.h"

namespace zq {

namespace {
Ref<ZqLineRenderer>& lastMade() {
    // A local static is built on first use, so it does not depend on the order in which globals
    // are set up.
    static Ref<ZqLineRenderer> made;
    return made;
}
} // namespace

ZqLineRenderer* ZqLineRenderer::Instance() { return lastMade().get(); }

ZqLineRendererMgr& ZqLineRenderer::lineRendererMgr() { return ZqLineRendererMgr::Instance(); }

void ZqLineRenderer::awake() {
    EngineLog::instance().info("ZqLineRenderer Awake on " + gameObject().name());
    lastMade() = Ref<ZqLineRenderer>(this);
    lineRendererMgr();
}

void ZqLineRenderer::onDestroy() {
    EngineLog::instance().info("ZqLineRenderer OnDestroy, route: " + _name);
    // The manager may already be gone when objects are torn down, so a null is accepted here.
    if (ZqLineRendererMgr* mgr = ZqLineRendererMgr::TryInstance()) mgr->DestroyAll(_name);
    // The whole object goes, even if only this component was being destroyed.
    destroy(gameObject());
}

void ZqLineRenderer::remapReferences(const ObjectRemap& copies) {
    // In a copied hierarchy the waypoints and the line parent must point to the copies, not to the
    // source's objects.
    for (auto& p : addPointList) copies.apply(p);
    copies.apply(lineParent);
}

int ZqLineRenderer::canvasSortingOrder() const {
    const Canvas* canvas = gameObject().getComponent<Canvas>();
    return canvas ? canvas->sortingOrder : 0;
}

void ZqLineRenderer::registerRoute(const std::string& name) { lineRendererMgr().Register(name, *this); }

void ZqLineRenderer::Play(const std::string& name, int index) {
    registerRoute(name);
    EngineLog::instance().info("ZqLineRenderer - Play " + name + ", index: " + std::to_string(index));
    // Only the route played last is kept.
    _name = name;
    lineRendererMgr().CreateLine(name, index);
}

void ZqLineRenderer::Puase(const std::string& name, bool isPuase) {
    registerRoute(name);
    EngineLog::instance().info("ZqLineRenderer - Puase " + name);
    lineRendererMgr().StopAddPoint(name, isPuase);
}

void ZqLineRenderer::ResetPoint(const std::string& name, bool isIncludeBg) {
    registerRoute(name);
    EngineLog::instance().info("ZqLineRenderer - ResetPoint " + name);
    lineRendererMgr().RemoveAllPoint(name, isIncludeBg);
}

void ZqLineRenderer::UpdateStopIndex(const std::string& name, int index) {
    registerRoute(name);
    EngineLog::instance().info("ZqLineRenderer - UpdateStopIndex " + name +
                               ", index: " + std::to_string(index));
    lineRendererMgr().SetStopIndex(name, index);
}

} // namespace zq
