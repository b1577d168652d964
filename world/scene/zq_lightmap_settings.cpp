/*
 * Writes stored lightmap indices and offsets onto renderers, shifted by one start index shared by
 * all instances. awake subscribes Apply to the update event and onDestroy unsubscribes it.
 * setStartIndex only stores the number, so it must be set before the event is sent.
 */
#include "world/scene/zq_lightmap_settings.h"

#include "core/common/zq_singleton.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/engine/object_remap.h"
#include "platform/render/mesh_renderer.h"

namespace zq {

namespace {

// One start index for every scene's settings; resetSingletons forgets it.
struct LightmapStart : ZqSingleton<LightmapStart> {
    int startIndex = 0;
};

} // namespace

int ZqLightmapSettings::startIndex() { return LightmapStart::Instance().startIndex; }
void ZqLightmapSettings::setStartIndex(int start) { LightmapStart::Instance().startIndex = start; }

void ZqLightmapSettings::awake() {
    onUpdate_ = EventNoneHandler::of(this, &ZqLightmapSettings::Apply);
    ZqEventMgr::Instance().Register(ZqEventType::UPDATE_LIGHTMAP_INFO, onUpdate_);
    registered_ = true;
}

void ZqLightmapSettings::onEnable() { Apply(); }

void ZqLightmapSettings::onDestroy() {
    if (!registered_) return;
    registered_ = false;
    // TryInstance allows for the event manager being gone already during teardown.
    if (auto* bus = ZqEventMgr::TryInstance()) bus->Unregister(ZqEventType::UPDATE_LIGHTMAP_INFO, onUpdate_);
}

void ZqLightmapSettings::Apply() {
    int start = startIndex();
    for (auto& info : listLightmapInfo) {
        MeshRenderer* r = info.renderer.get();
        if (!r) continue;
        // Computed from the stored index, not the renderer's current one, so repeated calls do not
        // add up: 2 with a start of 5 is 7 each time.
        r->lightmapIndex = info.lightmapIndex + start;
        r->lightmapScaleOffset = info.lightmapScaleOffset;
    }
}

void ZqLightmapSettings::remapReferences(const ObjectRemap& copies) {
    for (auto& info : listLightmapInfo) copies.apply(info.renderer);
}

} // namespace zq
