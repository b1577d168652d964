#pragma once
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <cstdint>
#include <memory>
#include <string>

namespace zq {

// One instance of an object template handed out by ZqPrefabMgr, with the
// placement and layer its holder wants applied once the object exists.
class ZqPrefabInfo {
public:
    enum class ReleaseType : std::int32_t { Destroy = 1, Recovery = 2 };

    // Stores the placement, then applies it (DoSetParent).
    void SetParent(Transform* transParent, bool forceUpdate, Vector3 offset, Vector3 rot, float scale);
    // Applies the stored placement unless it has been applied already (and
    // forceUpdate is false) or the parent or the object is missing.
    void DoSetParent(bool forceUpdate);
    // Stores the layer; when the object exists, sets it on the object and all
    // its descendants. 0 leaves the template's layers alone.
    void SetLayer(std::int32_t layer);

    // The object exists: keep it, name it, show it, place it, layer it.
    void OnLoadDone(Transform* root);
    // Back into the pool: placement and layer forgotten, the idle time
    // starts, the object waits inactive under the pool root "Prefab".
    void Recovery();
    // Destroys the object and gives its template reference back.
    void Destroy();

    bool hasObject() const { return static_cast<bool>(transRoot); }

    std::string resName;
    Ref<Transform> transRoot;
    bool markAsDestroyed = false;
    Ref<Transform> transParent;
    float lifeTime = 0;
    ReleaseType releaseType = ReleaseType::Destroy;

    Vector3 _offset{0, 0, 0};
    Vector3 _rot{0, 0, 0};
    float _scale = 1;
    bool _hasDoSetParent = false;
    std::int32_t _layer = 0;
};

using ZqPrefabInfoPtr = std::shared_ptr<ZqPrefabInfo>;

} // namespace zq
