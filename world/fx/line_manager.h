#pragma once
#include "core/common/zq_singleton.h"
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <map>
#include <memory>
#include <vector>

namespace zq {

class GameObject;

// Straight two-point lines from the built-in template "DrawLine/Line" (a first
// child with a mesh), pooled under the top-level object "LineRoot" and known by
// handle: 1, 2, 3, ... in the order of drawing. A line's mesh carries its
// colour and, in its second UVs, (length, speed) for its moving pattern.
class LineManager : public ZqSingleton<LineManager> {
public:
    static constexpr const char* kTemplate = "DrawLine/Line";

    // The handle of the new line; 0 (and an error line) when the template
    // is missing or has no mesh in its first child.
    int DrawLine(Vector3 start, Vector3 end, Color color, float speed);
    // Takes a known line back into the pool (it stays active, out of sight).
    void BackLine(int handle);

    Ref<GameObject> m_root;
    std::shared_ptr<GameObject> m_origin;
    std::vector<Ref<GameObject>> m_linePool;
    std::map<int, Ref<GameObject>> m_drawLines;
    int m_index = 0;

private:
    friend class ZqSingleton<LineManager>;
    LineManager();
    GameObject* take();
};

} // namespace zq
