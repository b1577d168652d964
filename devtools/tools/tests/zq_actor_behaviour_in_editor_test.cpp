/*
 * Tests the tool that turns a cube map into spherical harmonic coefficients for a character's
 * profile. CalcCubeSH draws random directions, reads a colour for each through GetCubeColor,
 * weights it with HarmonicsBasis and stores the sums in the profile together with the angle. The
 * tool works on its own copy of the profile, which it also puts on the actor, so the original
 * stays unchanged. Cube maps are made from small functions of face, column and row, which lets
 * each expected value be worked out by hand.
 */
#include "devtools/tools/zq_actor_behaviour_in_editor.h"

#include "devtools/tools/tests/seeded_engine.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/cubemap.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace zq {
namespace {

using test::seeded;

using Texel = std::function<Color32(int face, int col, int row)>;

// Pixels are written face by face, then row by row, four bytes each, so a texel starts at byte 4 *
// ((face * side + row) * side + col). For side 4, face 1, row 2, column 3 that is 4 * 27 = 108.
// The faces run +x, -x, +y, -y, +z, -z.
std::shared_ptr<Cubemap> cube(int side, const Texel& texel) {
    auto c = std::make_shared<Cubemap>();
    c->width = c->height = side;
    for (int f = 0; f < 6; ++f)
        for (int row = 0; row < side; ++row)
            for (int col = 0; col < side; ++col) {
                Color32 t = texel(f, col, row);
                c->pixels.insert(c->pixels.end(), {t.r, t.g, t.b, t.a});
            }
    return c;
}

struct BakeTest : ::testing::Test {
    // A fixed seed makes the drawn directions the same in each run, so the tolerances below give
    // repeatable results.
    Engine engine{seeded(1234)};
    LogCapture log;
    std::shared_ptr<ZqActorProfile> original = std::make_shared<ZqActorProfile>();
    ZqActorBehaviourInEditor* tool = nullptr;

    void SetUp() override {
        original->name = "hero_profile";
        original->EnvAngle = 0.25f;
        GameObject& actor = GameObject::create("actor");
        // The profile must be set before the tool is added: the tool takes its copy as it is
        // added, without waiting for an engine step.
        actor.addComponent<ZqActorBehaviour>().profile = original;
        tool = &actor.addComponent<ZqActorBehaviourInEditor>();
    }
    // value() throws when no coefficients are stored, so call this only after a bake has
    // succeeded.
    const std::vector<Vector4>& sh() const { return tool->actorProfile->SHParam.value(); }
};

TEST_F(BakeTest, TakesACopyOfTheCharactersProfileAndItsAngle) {
    ASSERT_TRUE(tool->actorProfile);
    EXPECT_NE(tool->actorProfile, original);
    EXPECT_EQ(tool->actorProfile->name, "hero_profile");
    EXPECT_FLOAT_EQ(tool->EnvAngle, 0.25f);
    EXPECT_EQ(tool->degree, 2);
    // The actor itself now uses the copy, so a bake reaches the character without touching the
    // original.
    EXPECT_EQ(tool->actorBehaviour->profile, tool->actorProfile);
}

TEST_F(BakeTest, AConstantColourGivesTheFirstCoefficientAlone) {
    const Color32 c8{102, 153, 204, 255};
    const Color c = toColor(c8);
    tool->cubeMap = cube(8, [&](int, int, int) { return c8; });
    ASSERT_TRUE(tool->CalcCubeSH());
    ASSERT_EQ(sh().size(), 9u);
    // The first basis value is the same in every direction, so there is no sampling noise: 4 * pi
    // * 0.28209 = 3.5449 times the colour. Alpha is 1 and gives 3.5449 itself.
    EXPECT_NEAR(sh()[0].x, 3.5449f * c.r, 1e-3);
    EXPECT_NEAR(sh()[0].y, 3.5449f * c.g, 1e-3);
    EXPECT_NEAR(sh()[0].z, 3.5449f * c.b, 1e-3);
    EXPECT_NEAR(sh()[0].w, 3.5449f, 1e-3);
    // The other basis functions average to zero over the sphere, but only roughly over random
    // samples. For 10000 uniform directions the spread is about 0.035 times the colour, so 0.15
    // leaves ample room.
    for (std::size_t k = 1; k < 9; ++k) {
        SCOPED_TRACE(k);
        EXPECT_LT(std::fabs(sh()[k].x), 0.15f * c.r);
        EXPECT_LT(std::fabs(sh()[k].y), 0.15f * c.g);
        EXPECT_LT(std::fabs(sh()[k].z), 0.15f * c.b);
    }
    // The original profile is left as it was.
    EXPECT_FALSE(original->SHParam.has_value());
    auto infos = log.texts(LogLevel::Info);
    ASSERT_EQ(infos.size(), 2u);
    EXPECT_EQ(infos[0], "<color=#00ff00>---------存储成功: hero_profile</color>");
    EXPECT_EQ(infos[1], "<color=#00ff00>---------存储成功: " +
                            ZqActorBehaviourInEditor::FormatCoefficients(sh()) + "</color>");
    // Red is 102 / 255 = 0.4, and 0.4 * 3.5449 = 1.418, hence the text begins with 1.41.
    EXPECT_NE(infos[1].find("[(1.41"), std::string::npos) << infos[1];
}

TEST_F(BakeTest, DegreeDecidesTheCountAndOutOfRangeChangesNothing) {
    tool->cubeMap = cube(2, [](int, int, int) { return Color32{255, 255, 255, 255}; });
    struct Case {
        int degree;
        bool ok;
        std::size_t count;
    };
    // A degree n yields (n + 1) squared coefficients: 1, 4 and 9. The cases 3 and -1 lie just
    // outside the accepted range on either side.
    for (Case c :
         {Case{0, true, 1}, Case{1, true, 4}, Case{2, true, 9}, Case{3, false, 0}, Case{-1, false, 0}}) {
        SCOPED_TRACE(c.degree);
        // Cleared for each case, so that coefficients from an earlier success cannot hide a failed
        // bake. The two angles differ to show whether the tool's own was stored.
        tool->actorProfile->SHParam.reset();
        tool->actorProfile->EnvAngle = 0.25f;
        tool->EnvAngle = 1.5f;
        tool->degree = c.degree;
        log.clear();
        EXPECT_EQ(tool->CalcCubeSH(), c.ok);
        if (c.ok) {
            EXPECT_EQ(sh().size(), c.count);
            EXPECT_FLOAT_EQ(tool->actorProfile->EnvAngle, 1.5f);
        } else {
            EXPECT_FALSE(tool->actorProfile->SHParam.has_value());
            // A refused degree must leave the whole profile as it was, the angle included.
            EXPECT_FLOAT_EQ(tool->actorProfile->EnvAngle, 0.25f);
            EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"the degree need to less than 2"});
            EXPECT_EQ(log.count(LogLevel::Info), 0u);
        }
    }
}

TEST_F(BakeTest, NoReadableCubeMapOrNoProfileStoresNothing) {
    tool->cubeMap = nullptr;
    EXPECT_FALSE(tool->CalcCubeSH());
    // This cube map has a size but no pixels. It is reported with the same message as having none
    // at all.
    auto unreadable = std::make_shared<Cubemap>();
    unreadable->width = unreadable->height = 4;
    tool->cubeMap = unreadable;
    EXPECT_FALSE(tool->CalcCubeSH());
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"cubmap is null", "cubmap is null"}));

    log.clear();
    GameObject& bare = GameObject::create("no profile");
    auto& lone = bare.addComponent<ZqActorBehaviourInEditor>();
    // A valid cube map is supplied here, so the absent profile is the only thing that can stop the
    // bake.
    lone.cubeMap = cube(2, [](int, int, int) { return Color32{255, 0, 0, 255}; });
    EXPECT_FALSE(lone.CalcCubeSH());
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{ZqActorBehaviourInEditor::kNoProfile});
    EXPECT_EQ(log.count(LogLevel::Info), 0u);
}

TEST_F(BakeTest, CubeColourPicksTheFaceAndTruncatesTheTexel) {
    // Each texel tells its face, column and row.
    tool->cubeMap = cube(4, [](int f, int col, int row) {
        // The largest products, 5 * 40 = 200 and 3 * 60 = 180, still fit a byte, so each channel
        // can be divided back to its index.
        return Color32{static_cast<std::uint8_t>(f * 40), static_cast<std::uint8_t>(col * 60),
                       static_cast<std::uint8_t>(row * 60), 255};
    });
    // The component of largest size picks the face and divides the other two, which give column
    // and row. For (0.3, -0.6, 0.6) the tie goes to -y, face 3: the column is (0.5 + 1) / 2 * 3 =
    // 2.25, so 2, and the row is (1 + 1) / 2 * 3 = 3. Length has no effect, as (0, 0, 2) shows.
    struct Case {
        Vector3 d;
        int face, col, row;
    };
    // (0 + 1) / 2 * 3 = 1.5 reads column 1; 0.999 reads 2.9985, column 2; an
    // x/y edge goes to the x face, a y/z tie to the y face.
    const Case cases[] = {
        {{1, 0, 0}, 0, 1, 1},       {{1, 1, 0}, 0, 3, 1},         {{1, -1, 0}, 0, 0, 1},
        {{-1, 0.999f, 0}, 1, 2, 1}, {{0.5f, 1, 0.25f}, 2, 2, 1},  {{0.3f, -0.6f, 0.6f}, 3, 2, 3},
        {{0, 0, 2}, 4, 1, 1},       {{-0.5f, 0.5f, -1}, 5, 0, 2},
    };
    // Kept beside the tool's own tally: each lookup must add one to its face and leave the others
    // alone.
    int counted[6] = {};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.d.x << "," << c.d.y << "," << c.d.z);
        Color32 got = toColor32(tool->GetCubeColor(c.d.x, c.d.y, c.d.z));
        EXPECT_EQ(got.r, c.face * 40);
        EXPECT_EQ(got.g, c.col * 60);
        EXPECT_EQ(got.b, c.row * 60);
        ++counted[c.face];
    }
    for (int f = 0; f < 6; ++f) EXPECT_EQ(tool->faceCalculate[f], counted[f]) << f;
    // No direction at all has no face: black, and nothing counted.
    EXPECT_EQ(tool->GetCubeColor(0, 0, 0), (Color{0, 0, 0, 0}));
    for (int f = 0; f < 6; ++f) EXPECT_EQ(tool->faceCalculate[f], counted[f]) << f;
}

TEST_F(BakeTest, TheAngleTurnsALightFromZIntoX) {
    // Only the +z face is lit.
    tool->cubeMap = cube(4, [](int f, int, int) {
        return f == 4 ? Color32{255, 255, 255, 255} : Color32{0, 0, 0, 255};
    });
    tool->EnvAngle = 0;
    ASSERT_TRUE(tool->CalcCubeSH());
    // Coefficient 1 follows z and coefficient 3 follows x. Light from +z alone must therefore show
    // in the first and leave only sampling noise in the other.
    EXPECT_GT(sh()[1].x, 0.5f);
    EXPECT_LT(std::fabs(sh()[3].x), 0.15f);
    // A quarter turn exchanges the two. The cube map is unchanged, so the angle alone moves the
    // light.
    tool->EnvAngle = std::numbers::pi_v<float> / 2;
    ASSERT_TRUE(tool->CalcCubeSH());
    EXPECT_GT(sh()[3].x, 0.5f);
    EXPECT_LT(std::fabs(sh()[1].x), 0.15f);
    EXPECT_FLOAT_EQ(tool->actorProfile->EnvAngle, std::numbers::pi_v<float> / 2);
}

TEST_F(BakeTest, EveryDrawnDirectionIsCountedOnce) {
    tool->cubeMap = cube(2, [](int, int, int) { return Color32{10, 20, 30, 255}; });
    // An extra lookup before the bake. The total must still be 10000 and not 10001, so the bake
    // has to start its tally afresh.
    tool->GetCubeColor(1, 0, 0);
    ASSERT_TRUE(tool->CalcCubeSH());
    int sum = 0;
    ASSERT_EQ(tool->faceCalculate.size(), 6u);
    for (auto [face, n] : tool->faceCalculate) {
        sum += n;
        // A uniform sampler gives each face about a sixth.
        EXPECT_NEAR(n, 10000 / 6, 200) << face;
    }
    EXPECT_EQ(sum, 10000);
}

TEST_F(BakeTest, BasisValuesFollowTheBandsAndTheRotation) {
    tool->EnvAngle = 0;
    auto b = tool->HarmonicsBasis(0, 0, 2);
    ASSERT_EQ(b.size(), 9u);
    // These are the constants of the first two bands: 1 / (2 * sqrt(pi)) = 0.2821 and sqrt(3 / (4
    // * pi)) = 0.4886.
    EXPECT_FLOAT_EQ(b[0], 0.28209478f);
    EXPECT_FLOAT_EQ(b[1], 0.48860252f);
    EXPECT_FLOAT_EQ(b[3], 0);
    EXPECT_FLOAT_EQ(b[6], -0.31539157f);
    EXPECT_FLOAT_EQ(b[8], -0.5462742f);
    tool->EnvAngle = std::numbers::pi_v<float> / 2;
    b = tool->HarmonicsBasis(0, 0, 1);
    // The quarter turn carries the value from index 1 to index 3. The check is a near one because
    // the cosine of a float half pi is not exactly 0.
    EXPECT_NEAR(b[3], 0.48860252f, 1e-6);
    EXPECT_NEAR(b[1], 0, 1e-6);
    tool->degree = 1;
    EXPECT_EQ(tool->HarmonicsBasis(1, 1, 1).size(), 4u);
    for (int i = 0; i < 100; ++i) {
        Vector3 d = ZqActorBehaviourInEditor::RandomCubePos();
        // Each random direction must have length 1 within rounding.
        EXPECT_NEAR(d.x * d.x + d.y * d.y + d.z * d.z, 1, 1e-5);
    }
}

TEST_F(BakeTest, TestLogsTheThreeAxisColours) {
    tool->cubeMap = cube(2, [](int f, int, int) {
        return Color32{static_cast<std::uint8_t>(f * 51), 0, 0, 255};
    });
    tool->Test();
    // The three axes read faces 0, 2 and 4, whose reds are 0, 102 and 204. Divided by 255 they
    // give 0, 0.4 and 0.8, logged in the order x, y, z.
    EXPECT_EQ(log.texts(LogLevel::Info), (std::vector<std::string>{"RGBA(0.000, 0.000, 0.000, 1.000)",
                                                                   "RGBA(0.400, 0.000, 0.000, 1.000)",
                                                                   "RGBA(0.800, 0.000, 0.000, 1.000)"}));
}

} // namespace
} // namespace zq
