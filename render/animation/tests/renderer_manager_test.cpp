/*
 * Checks that the time-scale switch starts off, can be turned on, and is off again after a
 * singleton reset, so one run cannot pass it on to the next.
 */
#include "core/common/singleton_registry.h"
#include "render/animation/renderer_manager.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(RendererManager, TheTimeScaleSwitchIsOffFromTheStartOfARun) {
    resetSingletons();
    EXPECT_FALSE(RendererManager::ignoreTimeScale());
    RendererManager::setIgnoreTimeScale(true);
    EXPECT_TRUE(RendererManager::ignoreTimeScale());
    resetSingletons();
    EXPECT_FALSE(RendererManager::ignoreTimeScale());
}

} // namespace
} // namespace zq
