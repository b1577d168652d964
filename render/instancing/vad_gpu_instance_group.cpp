/*
 * Tracks the enabled groups in one shared list: enabling appends the group and disabling takes it
 * out, keeping the others in order.
 */
#include "render/instancing/vad_gpu_instance_group.h"

#include "core/common/zq_singleton.h"

#include <algorithm>

namespace zq {

namespace {
struct ActiveGroups : ZqSingleton<ActiveGroups> {
    std::vector<VAD_GPUInstanceGroup*> list;
};
} // namespace

const std::vector<VAD_GPUInstanceGroup*>& VAD_GPUInstanceGroup::actives() {
    return ActiveGroups::Instance().list;
}

void VAD_GPUInstanceGroup::onEnable() { ActiveGroups::Instance().list.push_back(this); }

// The list holds bare pointers, so this must run before the group dies.
void VAD_GPUInstanceGroup::onDisable() { std::erase(ActiveGroups::Instance().list, this); }

} // namespace zq
