/*
 * Holds what the collider kinds share, and turns each kind's values into outline pieces. A setter
 * that affects the built fixtures raises the version through outlineChanged; Physics2DWorld
 * compares it at the next sync and rebuilds. Enabling and disabling enter and remove the collider
 * there.
 */
#include "platform/physics2d/collider_2d.h"

#include "platform/engine/game_object.h"
#include "platform/physics2d/physics2d_internal.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/physics2d/rigidbody_2d.h"

namespace zq {

// The world state keeps its defaults, so a copy starts outside the world and enters it when it is
// enabled.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), offset_(o.offset_), trigger_(o.trigger_), density_(o.density_), material_(o.material_) {}

Collider2D::~Collider2D() = default;

void Collider2D::setOffset(Vector2 o) {
    offset_ = o;
    outlineChanged();
}

void Collider2D::setDensity(float d) {
    density_ = d;
    outlineChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    // Once attached, body_ is the answer; while pending it may be out of date, so the hierarchy is
    // searched.
    if (world_ && !pending_) return body_;
    return gameObject().getComponentInParent<Rigidbody2D>(true);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    for (b2Fixture* f : fixtures_)
        if (f->TestPoint(detail::toB2(point))) return true;
    return false;
}

void Collider2D::onEnable() {
    if (!world_) world_ = &Physics2DWorld::current();
    world_->addCollider(*this);
}

void Collider2D::onDisable() {
    if (world_) world_->removeCollider(*this);
}

void Collider2D::onDestroy() {
    // This may follow onDisable; removeCollider returns at once for a collider that has no slot.
    if (world_) world_->removeCollider(*this);
}

void BoxCollider2D::setSize(Vector2 s) {
    size_ = s;
    outlineChanged();
}

void BoxCollider2D::shapes(std::vector<ColliderShape2D>& out) const {
    const Vector2 h = size_ * 0.5f, o = offset();
    // Size (2, 1) at offset (1, 0) gives corners from (0, -0.5) to (2, 0.5).
    out.push_back({ColliderShape2D::Kind::Polygon,
                   {{o.x - h.x, o.y - h.y}, {o.x + h.x, o.y - h.y}, {o.x + h.x, o.y + h.y}, {o.x - h.x, o.y + h.y}},
                   0});
}

void CircleCollider2D::setRadius(float r) {
    radius_ = r;
    outlineChanged();
}

void CircleCollider2D::shapes(std::vector<ColliderShape2D>& out) const {
    out.push_back({ColliderShape2D::Kind::Circle, {offset()}, radius_});
}

void PolygonCollider2D::setPoints(std::vector<Vector2> p) {
    points_ = std::move(p);
    outlineChanged();
}

void PolygonCollider2D::shapes(std::vector<ColliderShape2D>& out) const {
    ColliderShape2D s;
    s.kind = ColliderShape2D::Kind::Polygon;
    for (Vector2 p : points_) s.points.push_back(p + offset());
    out.push_back(std::move(s));
}

void EdgeCollider2D::setPoints(std::vector<Vector2> p) {
    points_ = std::move(p);
    outlineChanged();
}

void EdgeCollider2D::shapes(std::vector<ColliderShape2D>& out) const {
    // Four points give three pieces; fewer than two give none.
    for (std::size_t i = 1; i < points_.size(); ++i)
        out.push_back({ColliderShape2D::Kind::Edge, {points_[i - 1] + offset(), points_[i] + offset()}, 0});
}

} // namespace zq
