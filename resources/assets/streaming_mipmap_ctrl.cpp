/*
 * Copies the component's budget and reduction level into the engine's shared texture streaming
 * settings at start. Destruction clears only the active flag, so the other values stay as written.
 * Both ends check the device and one process-wide switch.
 */
#include "resources/assets/streaming_mipmap_ctrl.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/streaming_controller.h"

#include <mutex>

namespace zq {

bool& StreamingMipmapCtrl::enableStreamingMipmap() {
    static bool on = true;
    // The first call registers a reset that puts the switch back to true; later calls add no
    // second one.
    static std::once_flag once;
    std::call_once(once, [] { detail::registerSingletonReset([] { enableStreamingMipmap() = true; }); });
    return on;
}

void StreamingMipmapCtrl::start() {
    Engine& engine = Engine::current();
    if (!engine.device().supportsMipStreaming || !enableStreamingMipmap()) return;
    EngineLog::instance().info("enable streaming mipmap");
    auto& s = engine.textureStreaming();
    s.streamingTextureDiscardUnusedMips = true;
    s.streamingMipmapsActive = true;
    s.streamingMipmapsAddAllCameras = false;
    s.streamingMipmapsMaxLevelReduction = maxLevelReduction;
    s.streamingMipmapsMemoryBudget = static_cast<float>(memorybudget);
    auto* controller = gameObject().getComponent<StreamingController>();
    if (!controller) controller = &gameObject().addComponent<StreamingController>();
    controller->streamingMipmapBias = static_cast<float>(maxLevelReduction);
}

void StreamingMipmapCtrl::onDestroy() {
    // The component may be destroyed when no engine is current; then there is nothing to switch
    // off.
    Engine* engine = Engine::tryCurrent();
    if (!engine || !engine->device().supportsMipStreaming || !enableStreamingMipmap()) return;
    engine->textureStreaming().streamingMipmapsActive = false;
}

} // namespace zq
