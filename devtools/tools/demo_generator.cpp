/*
 * Spawns random copies of template objects under its own transform, removes them again, and
 * outlines the ground seen through a camera shared by all instances. Generate() appends each copy
 * to generated; Remove() and RemoveLast() both go through RemoveInstance(), which destroys the
 * object and drops its entry. The outline is built from MainCamera() through CastPosition() to
 * GroundCorners(), and one missing point cancels it for that frame.
 */
#include "devtools/tools/demo_generator.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/gui/debug_draw.h"
#include "platform/render/camera.h"

namespace zq {

namespace {

Ref<Camera>& mainCameraRef() {
    static Ref<Camera> camera;
    return camera;
}

} // namespace

Camera* DemoGenerator::MainCamera() {
    Ref<Camera>& c = mainCameraRef();
    // The lookup is repeated while the reference is empty, so a camera that appears later is still
    // found.
    if (!c) c = Camera::main();
    return c.get();
}

// Null empties the reference, so the next MainCamera() goes back to Camera::main().
void DemoGenerator::SetMainCamera(Camera* camera) { mainCameraRef() = camera; }

std::optional<Vector3> DemoGenerator::CastPosition(float x, float y) {
    Camera* camera = MainCamera();
    if (!camera) return std::nullopt;
    return XY.Cast(*camera, x, y);
}

void DemoGenerator::Generate() {
    // Empty template entries are sorted out first, so that the random index below can't pick one.
    std::vector<GameObject*> live;
    for (const auto& t : templates)
        if (GameObject* go = t.get()) live.push_back(go);
    if (live.empty()) {
        if (generateCount > 0) EngineLog::instance().warning(kNoTemplates);
        return;
    }
    Random& random = Engine::current().random();
    for (int i = 0; i < generateCount; ++i) {
        GameObject& original =
            *live[static_cast<std::size_t>(random.range(0, static_cast<int>(live.size())))];
        GameObject& copy = instantiate(original, &transform());
        generated.emplace_back(copy);
        const float u = random.range(-range.x, range.x);
        const float v = random.range(-range.y, range.y);
        // The draw spans twice the rectangle and is halved here: a range.x of 10 draws -10 to 10
        // and lands at -5 to 5, relative to this object.
        copy.transform().setLocalPosition({u * 0.5f, 0, v * 0.5f});
        // Makes the copy active even when its template is kept inactive.
        copy.setActive(true);
    }
}

void DemoGenerator::Remove() {
    Random& random = Engine::current().random();
    // Stops early when the list runs out, so the random range is never empty: a removeCount of 5
    // with 3 entries removes 3.
    for (int i = 0; i < removeCount && !generated.empty(); ++i)
        RemoveInstance(random.range(0, static_cast<int>(generated.size())));
}

void DemoGenerator::RemoveInstance(int id) {
    if (id < 0 || id >= static_cast<int>(generated.size())) return;
    auto at = generated.begin() + id;
    // An entry whose object is already gone is still erased and counts as one removal.
    if (GameObject* go = at->get()) destroy(*go);
    generated.erase(at);
}

// An empty list gives the id -1, which RemoveInstance() ignores.
void DemoGenerator::RemoveLast() { RemoveInstance(static_cast<int>(generated.size()) - 1); }

std::optional<std::array<Vector3, 4>> DemoGenerator::GroundCorners() {
    const auto& screen = Engine::current().screen();
    const float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    const Vector2 corners[] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
    std::array<Vector3, 4> points;
    for (std::size_t i = 0; i < 4; ++i) {
        auto p = CastPosition(corners[i].x, corners[i].y);
        if (!p) return std::nullopt;
        points[i] = *p;
    }
    return points;
}

void DemoGenerator::update() {
    const auto corners = GroundCorners();
    if (!corners) return;
    DebugDraw& draw = DebugDraw::current();
    // The modulo closes the outline by joining corner 3 to corner 0.
    for (std::size_t i = 0; i < corners->size(); ++i)
        draw.DrawLine((*corners)[i], (*corners)[(i + 1) % corners->size()], kLineColor);
}

void DemoGenerator::onDrawGizmos(DebugDraw& draw) {
    draw.gizmoColor = {1, 1, 1, 1};
    draw.DrawWireCube({0, 0, 0}, {range.x, 0, range.y});
}

void DemoGenerator::remapReferences(const ObjectRemap& copies) {
    for (auto& t : templates) copies.apply(t);
    for (auto& g : generated) copies.apply(g);
}

} // namespace zq
