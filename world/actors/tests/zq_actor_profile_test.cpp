/*
 * Builds actor profiles from small JSON assets and checks the outcome: what an asset without
 * fields leaves at its defaults, how numbers, arrays and enum words arrive in the fields, and
 * which inputs are refused with std::invalid_argument.
 */
#include "platform/content/data_asset.h"
#include "world/actors/zq_actor_profile.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqActorProfile, ANewProfileHasItsDefaultsAndNoSphericalHarmonics) {
    auto p = ZqActorProfile::FromDataAsset(*content::DataAsset::parse(R"({"type": "ZqActorProfile", "fields": {}})"),
                                           "hero");
    EXPECT_EQ(p->name, "hero");
    // No value at all rather than an empty list, so a reader can tell that the asset gave no
    // SHParam.
    EXPECT_FALSE(p->SHParam.has_value());
    EXPECT_EQ(p->ShadowDirection, (Vector3{1, -1, 1}));
    EXPECT_EQ(p->BattleEnvColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ(p->shadowType, LightShadows::Hard);
    EXPECT_EQ(p->shadowResolution, -1);
}

TEST(ZqActorProfile, FieldsAreReadAndBadShapesRefused) {
    auto p = ZqActorProfile::FromDataAsset(*content::DataAsset::parse(
        R"({"type": "ZqActorProfile", "fields": {"EnvAngle": 45, "SHParam": [[1,2,3,4],[5,6,7,8]],
            "shadowType": "Soft", "BackPos": [0, 1, 0], "useSceneLightShadow": false}})"));
    EXPECT_FLOAT_EQ(p->EnvAngle, 45);
    ASSERT_TRUE(p->SHParam.has_value());
    EXPECT_EQ(p->SHParam->size(), 2u);
    EXPECT_EQ((*p->SHParam)[1], (Vector4{5, 6, 7, 8}));
    EXPECT_EQ(p->shadowType, LightShadows::Soft);
    EXPECT_EQ(p->BackPos, (Vector3{0, 1, 0}));
    EXPECT_FALSE(p->useSceneLightShadow);
    // In turn: a row of two numbers where four are needed, a shadow word that is no LightShadows
    // value, and an asset of another type.
    for (const char* bad : {R"({"type": "ZqActorProfile", "fields": {"SHParam": [[1, 2]]}})",
                            R"({"type": "ZqActorProfile", "fields": {"shadowType": "Blurry"}})",
                            R"({"type": "ZqTODData", "fields": {}})"})
        EXPECT_THROW(ZqActorProfile::FromDataAsset(*content::DataAsset::parse(bad)), std::invalid_argument) << bad;
}

} // namespace
} // namespace zq
