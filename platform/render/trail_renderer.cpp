/*
 * Keeps the path of a moving object as points with their time of birth. Enabling the component
 * joins it to a ticker and disabling or destroying it leaves again; in between, tick drops old
 * points and adds new ones.
 */
#include "platform/render/trail_renderer.h"

#include "platform/base/clock.h"
#include "platform/engine/component_ticker.h"
#include "platform/engine/transform.h"

#include <algorithm>

namespace zq {

TrailRenderer::TrailRenderer(const TrailRenderer& o)
    : Renderer(o), time(o.time), minVertexDistance(o.minVertexDistance), emitting(o.emitting) {}

void TrailRenderer::Clear() {
    points_.clear();
    ++clears_;
}

Vector3 TrailRenderer::GetPosition(int i) const {
    if (i < 0 || i >= positionCount()) return {};
    return points_[static_cast<std::size_t>(i)].at;
}

void TrailRenderer::onEnable() {
    Renderer::onEnable();
    ComponentTicker<TrailRenderer>::join(this);
}

void TrailRenderer::onDisable() {
    Renderer::onDisable();
    ComponentTicker<TrailRenderer>::leave(this);
}

void TrailRenderer::onDestroy() { ComponentTicker<TrailRenderer>::leave(this); }

void TrailRenderer::tick(const GameTime& clock) {
    const double now = clock.time();
    // Runs before the check of emitting, so a trail that stopped emitting still fades away.
    std::erase_if(points_, [&](const Point& p) { return now - p.born > time; });
    if (!emitting) return;
    const Vector3 at = transform().position();
    // The empty check must come first, as back() needs a point.
    if (points_.empty() || (at - points_.back().at).magnitude() >= minVertexDistance) points_.push_back({at, now});
}

} // namespace zq
