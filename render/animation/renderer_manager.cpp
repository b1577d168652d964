/*
 * Keeps the switch in a singleton local to this source, so the two static accessors are the way to
 * it.
 */
#include "render/animation/renderer_manager.h"

#include "core/common/zq_singleton.h"

namespace zq {

namespace {
struct Switches : ZqSingleton<Switches> {
    bool ignoreTimeScale = false;
};
} // namespace

bool RendererManager::ignoreTimeScale() { return Switches::Instance().ignoreTimeScale; }

void RendererManager::setIgnoreTimeScale(bool on) { Switches::Instance().ignoreTimeScale = on; }

} // namespace zq
