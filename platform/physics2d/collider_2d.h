#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <cstdint>
#include <memory>
#include <vector>

class b2Body;
class b2Fixture;

namespace zq {

class Physics2DWorld;
class PhysicsMaterial2D;
class Rigidbody2D;

namespace detail {
// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    bool operator==(const Affine2D&) const = default;
};
} // namespace detail

// One piece of a collider's outline in the collider's own space (offset
// included, scale not yet applied).
struct ColliderShape2D {
    enum class Kind { Circle, Polygon, Edge };
    Kind kind = Kind::Polygon;
    // Polygon: the corners; Edge: the two ends; Circle: the centre.
    std::vector<Vector2> points;
    float radius = 0;
};

// The base of the 2D colliders. A collider belongs to the nearest Rigidbody2D
// on its object or above it; without one it is static, fixed where its
// transform puts it. Its outline follows the transform's world scale, and its
// layer is its object's: changes of either, and of its own values, apply at
// the next step (or the next query).
class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vector2 offset() const { return offset_; }
    void setOffset(Vector2 o);
    bool isTrigger() const { return trigger_; }
    void setIsTrigger(bool on) { trigger_ = on; }
    // Its own material; null takes the body's, then the default one.
    const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
    void setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> m) { material_ = std::move(m); }
    // Mass per unit area, for bodies whose mass comes from their colliders.
    float density() const { return density_; }
    void setDensity(float d);

    // The body it belongs to; null for a static collider.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the collider's outline holds the world point (as of the last step).
    bool OverlapPoint(Vector2 point) const;
    // Whether it is in the world now.
    bool inWorld() const { return !fixtures_.empty(); }
    // The layer the world files it under: its object's as of the last step.
    int worldLayer() const { return builtLayer_; }
    // Creation order in the world: what breaks ties between equal query hits.
    std::uint64_t creationIndex() const { return id_; }

    // The outline in the collider's own space.
    virtual void shapes(std::vector<ColliderShape2D>& out) const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    Collider2D() = default;
    Collider2D(const Collider2D& o);
    // Tells the world that the outline changed.
    void outlineChanged() { ++version_; }

private:
    friend class Physics2DWorld;
    friend class Rigidbody2D;

    Vector2 offset_;
    bool trigger_ = false;
    float density_ = 1;
    std::shared_ptr<PhysicsMaterial2D> material_;

    // World state (never copied).
    Physics2DWorld* world_ = nullptr;
    std::uint64_t id_ = 0;
    int slot_ = -1;
    bool pending_ = false;
    Rigidbody2D* body_ = nullptr;
    b2Body* ownStatic_ = nullptr;
    std::vector<b2Fixture*> fixtures_;
    std::uint32_t version_ = 0;
    // The outline version (+ 1) last warned about.
    std::uint32_t warnedVersion_ = 0;
    // What the fixtures were built from.
    std::uint32_t builtVersion_ = 0;
    Vector3 builtScale_;
    detail::Affine2D builtRelative_{};
    int builtLayer_ = 0;
    bool builtTrigger_ = false;
    float builtFriction_ = 0, builtBounciness_ = 0;
    Vector2 lastPos_;
    float lastAngle_ = 0;
};

class BoxCollider2D final : public Collider2D {
public:
    BoxCollider2D() = default;
    BoxCollider2D(const BoxCollider2D&) = default;
    const char* typeName() const override { return "BoxCollider2D"; }
    Vector2 size() const { return size_; }
    void setSize(Vector2 s);
    void shapes(std::vector<ColliderShape2D>& out) const override;

private:
    Vector2 size_{1, 1};
};

class CircleCollider2D final : public Collider2D {
public:
    CircleCollider2D() = default;
    CircleCollider2D(const CircleCollider2D&) = default;
    const char* typeName() const override { return "CircleCollider2D"; }
    // Scaled by the larger of the world scale's x and y.
    float radius() const { return radius_; }
    void setRadius(float r);
    void shapes(std::vector<ColliderShape2D>& out) const override;

private:
    float radius_ = 0.5f;
};

// A convex outline of 3 to 8 corners (Box2D's limit); another outline is
// left out of the world with one warning.
class PolygonCollider2D final : public Collider2D {
public:
    static constexpr std::size_t kMaxPoints = 8;
    PolygonCollider2D() = default;
    PolygonCollider2D(const PolygonCollider2D&) = default;
    const char* typeName() const override { return "PolygonCollider2D"; }
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> p);
    void shapes(std::vector<ColliderShape2D>& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

// A line through its points, solid from both sides; it encloses no area, so
// point queries never find it.
class EdgeCollider2D final : public Collider2D {
public:
    EdgeCollider2D() = default;
    EdgeCollider2D(const EdgeCollider2D&) = default;
    const char* typeName() const override { return "EdgeCollider2D"; }
    const std::vector<Vector2>& points() const { return points_; }
    void setPoints(std::vector<Vector2> p);
    void shapes(std::vector<ColliderShape2D>& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
};

} // namespace zq
