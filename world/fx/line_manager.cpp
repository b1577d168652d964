/*
 * Draws straight lines by stretching copies of one template mesh between two points, and hands
 * each out under an integer handle. DrawLine takes an idle object from the pool or instantiates
 * the template under the root, then writes colour and pattern data into the mesh of that line.
 * BackLine drops the handle, moves the object far away and returns it to the pool for the next
 * DrawLine.
 */
#include "world/fx/line_manager.h"

#include "platform/base/log.h"
#include "platform/content/resources.h"
#include "platform/engine/game_object.h"
#include "platform/engine/look_rotation.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_renderer.h"

namespace zq {

namespace {
constexpr std::size_t kRoom = 23;

MeshRenderer* lineMesh(GameObject& line) {
    Transform& t = line.transform();
    if (t.childCount() == 0) return nullptr;
    MeshRenderer* r = t.getChild(0).gameObject().getComponent<MeshRenderer>();
    return r && r->mesh ? r : nullptr;
}
} // namespace

LineManager::LineManager() {
    m_root = Ref<GameObject>(GameObject::create("LineRoot"));
    if (auto tpl = exactAs<ObjectTemplate>(content::Resources::Load(kTemplate, AssetKind::ObjectTemplate)))
        m_origin = tpl->root;
    m_linePool.reserve(kRoom);
}

GameObject* LineManager::take() {
    // Pooled objects may have been destroyed meanwhile, so dead entries are thrown away until a
    // live one turns up.
    while (!m_linePool.empty()) {
        Ref<GameObject> idle = m_linePool.back();
        m_linePool.pop_back();
        if (GameObject* go = idle.get()) return go;
    }
    if (!m_origin) return nullptr;
    if (!m_root.get()) m_root = Ref<GameObject>(GameObject::create("LineRoot"));
    return &instantiate(*m_origin, &m_root.get()->transform(), false);
}

int LineManager::DrawLine(Vector3 start, Vector3 end, Color color, float speed) {
    if (!m_origin || !lineMesh(*m_origin)) {
        EngineLog::instance().error(std::string("LineManager.DrawLine: the template ") + kTemplate +
                                    (m_origin ? " has no mesh in its first child" : " is missing"));
        return 0;
    }
    GameObject* line = take();
    if (!line) return 0;
    MeshRenderer* renderer = lineMesh(*line);
    if (!renderer) return 0;
    auto mesh = renderer->ownMesh();
    mesh->colors.assign(mesh->vertices.size(), toColor32(color));
    Transform& t = line->transform();
    const Vector3 along = end - start;
    const float distance = along.magnitude();
    t.setPosition((start + end) * 0.5f);
    t.setRotation(lookRotation(along.normalized()));
    Transform& child = t.getChild(0);
    child.setLocalScale({1, distance, 1});
    const Vector3 scale = child.localScale();
    // The child's x scale is 1, so the ratio is the line's length: from (0, 0, 0) to (0, 0, 2) at
    // speed 1 every vertex gets (2, 1).
    mesh->uv2.assign(mesh->vertices.size(), Vector2{scale.y / scale.x, speed});
    // Counting up before use keeps 0 free as the failure result.
    ++m_index;
    m_drawLines[m_index] = Ref<GameObject>(line);
    return m_index;
}

void LineManager::BackLine(int handle) {
    auto it = m_drawLines.find(handle);
    if (it == m_drawLines.end()) return;
    Ref<GameObject> line = it->second;
    // The handle goes first, so a second call with it finds nothing and cannot pool the same
    // object twice.
    m_drawLines.erase(it);
    GameObject* go = line.get();
    if (!go) return;
    go->transform().setLocalPosition({1000, 1000, 1000});
    m_linePool.push_back(line);
}

} // namespace zq
