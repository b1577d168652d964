/*
 * Passes camera, lightmap and time-of-day requests on to the systems that own them, keeping no
 * state of its own.
 */
#include "world/util/zq_util_world.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "world/camera/zq_camera_shake.h"
#include "world/scene/zq_lightmap_settings.h"
#include "world/scene/zq_tod_mgr.h"

namespace zq {

void ZqUtilWorld::CameraSKShake(std::int32_t shakeId, bool isHighLight) {
    ZqCameraShake::Shake(nullptr, shakeId, isHighLight);
}

void ZqUtilWorld::CameraSKPause() { ZqCameraShake::Pause(); }
void ZqUtilWorld::CameraSKContinue() { ZqCameraShake::Continue(); }

void ZqUtilWorld::SetGlobalStartLightmapIndex(std::int32_t start) {
    ZqLightmapSettings::setStartIndex(start);
    // Sent after the index is stored, because the settings that handle the event compute their
    // renderers' indices from it. In the other order they would apply the old start.
    ZqEventMgr::Instance().SendEvent(ZqEventType::UPDATE_LIGHTMAP_INFO);
}

void ZqUtilWorld::RefreshTODSetting(Transform* root) {
    if (!root) return;
    Transform* scene = root->find("Scene");
    if (!scene) return;
    // A "Scene" child without a manager is passed over, like a missing root or child.
    if (auto* tod = scene->gameObject().getComponent<ZqTODMgr>()) tod->SetShaderGlobalData();
}

} // namespace zq
