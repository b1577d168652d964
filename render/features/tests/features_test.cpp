/*
 * Checks that the renderer hands out the very feature object that was added, so switching it off
 * through the list shows on the pointer the caller still holds.
 */
#include "platform/render/render_objects.h"
#include "render/features/custom_forward_renderer.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq {
namespace {

TEST(Features, TheForwardRendererHandsOutItsLiveFeatureList) {
    auto renderer = std::make_shared<CustomForwardRenderer>();
    auto fog = std::make_shared<RenderObjects>();
    fog->name = "FogOfWar";
    renderer->AddRendererFeature(fog);
    renderer->GetRendererFeatures().at(0)->SetActive(false);
    EXPECT_FALSE(fog->isActive());
    EXPECT_EQ(renderer->GetRendererFeatures().size(), 1u);
}

} // namespace
} // namespace zq
