#pragma once
#include "devtools/tools/ground_plane.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/gui/gizmo_drawer.h"

#include <array>
#include <optional>
#include <vector>

namespace zq {

class Camera;
class GameObject;

// Loads the instanced-animation renderer with crowds: spawns copies of
// template characters inside a rectangle under itself and removes them again.
class DemoGenerator : public Component, public GizmoDrawer {
public:
    const char* typeName() const override { return "DemoGenerator"; }
    static constexpr GroundPlane XY{0};
    static constexpr Color kLineColor{1, 0.92f, 0.016f, 1}; // yellow
    static constexpr const char* kNoTemplates = "DemoGenerator: no templates to copy";

    std::vector<Ref<GameObject>> templates;
    std::vector<Ref<GameObject>> generated;
    int generateCount = 1;
    int removeCount = 1;
    // The spawn rectangle's size in x and z: copies land within ±range / 2.
    Vector2 range{0, 0};

    // The demo's camera; the platform's main camera until one is set.
    static Camera* MainCamera();
    static void SetMainCamera(Camera* camera);
    // The ground point under a screen point of the main camera; nothing
    // without a camera or when the ray misses the ground.
    static std::optional<Vector3> CastPosition(float x, float y);

    void Generate();
    void Remove();
    // Ids outside the list are ignored.
    void RemoveInstance(int id);
    void RemoveLast();

    // The ground points under the screen's corners (0, 0), (0, h), (w, h),
    // (w, 0); nothing when a corner's ray misses the ground.
    static std::optional<std::array<Vector3, 4>> GroundCorners();

    // Each frame the ground the screen sees is outlined in yellow debug lines.
    void update() override;
    // The spawn rectangle, a white wire box at the origin.
    void onDrawGizmos(DebugDraw& draw) override;
    void remapReferences(const ObjectRemap& copies) override;
};

} // namespace zq
