#include "platform/engine/asset.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zq {
namespace {

// The built-in kinds keep their values; a toolkit's kind gets a value of its
// own, found again by its name for the rest of the process.
TEST(AssetKinds, AToolkitAddsAKindByName) {
    EXPECT_EQ(registerAssetKind("Texture2D"), AssetKind::Texture2D);
    EXPECT_FALSE(knownAssetKind("ParticleSystemAsset"));
    const AssetKind particles = registerAssetKind("ParticleSystemAsset");
    const AssetKind shader = registerAssetKind("ShaderAsset");
    EXPECT_GT(static_cast<int>(particles), static_cast<int>(AssetKind::RichTextSpriteAsset));
    EXPECT_NE(particles, shader);
    EXPECT_EQ(registerAssetKind("ParticleSystemAsset"), particles) << "the same name, the same kind";
    EXPECT_TRUE(knownAssetKind("ParticleSystemAsset"));
    EXPECT_EQ(assetKindFromName("ShaderAsset"), shader);
    EXPECT_STREQ(assetKindName(particles), "ParticleSystemAsset");
    EXPECT_STREQ(assetKindName(static_cast<AssetKind>(999)), "Any") << "a value nobody registered";
    EXPECT_THROW(registerAssetKind(""), std::invalid_argument);
    EXPECT_THROW(registerAssetKind("Any"), std::invalid_argument);
}

} // namespace
} // namespace zq
