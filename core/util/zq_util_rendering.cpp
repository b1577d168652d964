#include "core/util/zq_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/lod_group.h"

namespace zq {

void ZqUtil::SetLODGroupIndex(Transform* transRoot, std::int32_t index) {
    if (!transRoot) return;
    if (LODGroup* g = transRoot->gameObject().getComponent<LODGroup>()) g->ForceLOD(index);
}

} // namespace zq
