/*
 * Checks how per-renderer material overrides are stored and handed over. One group drives a
 * MeshRenderer in a live engine and shows that setting and getting a block pass values, not
 * references. The other works on bare blocks with no engine and covers array properties, equality
 * and clearing.
 */
#include "platform/engine/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/tests/render_fixture.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using test::RenderFixture;

struct PropertyBlockTest : RenderFixture {};

// A renderer keeps a copy of the block it is given: later changes to the
// block change nothing until it is given again; a copied renderer starts
// without one; an empty block takes the overrides away.
TEST_F(PropertyBlockTest, ARendererKeepsACopyOfItsBlock) {
    auto& r = GameObject::create("fx").addComponent<MeshRenderer>();
    EXPECT_FALSE(r.HasPropertyBlock());
    MaterialPropertyBlock b;
    b.SetFloat("_UVMoveState", 0);
    b.SetColor("_Tint", {1, 0.5f, 0, 1});
    r.SetPropertyBlock(b);
    // Changed after the block was handed over, so the 0 read back below can only come from the
    // renderer's own copy.
    b.SetFloat("_UVMoveState", 1);
    MaterialPropertyBlock read;
    r.GetPropertyBlock(read);
    EXPECT_TRUE(read.HasFloat("_UVMoveState"));
    EXPECT_FLOAT_EQ(read.GetFloat("_UVMoveState"), 0.f);
    EXPECT_EQ(read.GetColor("_Tint"), (Color{1, 0.5f, 0, 1}));
    // An unset float reads as 0, just like _UVMoveState which was set to 0, so only the Has calls
    // can tell the two apart.
    EXPECT_FLOAT_EQ(read.GetFloat("_Missing"), 0.f);
    EXPECT_FALSE(read.HasVector("_Missing"));
    EXPECT_EQ(r.propertyBlockSets(), 1);
    auto& copy = instantiate(r.gameObject());
    EXPECT_FALSE(copy.getComponent<MeshRenderer>()->HasPropertyBlock());
    b.Clear();
    EXPECT_TRUE(b.isEmpty());
    r.SetPropertyBlock(b);
    EXPECT_FALSE(r.HasPropertyBlock());
    // Handing over an empty block counts as a set as well, so the count goes from 1 to 2 although
    // the overrides are gone.
    EXPECT_EQ(r.propertyBlockSets(), 2);
}

} // namespace
} // namespace zq

namespace zq {
namespace {

TEST(MaterialPropertyBlockArrays, ArraysAreCopiedAndClearKeepsTheirStorage) {
    MaterialPropertyBlock b;
    EXPECT_TRUE(b.isEmpty());
    std::vector<float> f{1, 2, 3};
    b.SetFloatArray("_A", f);
    f[0] = 9;
    EXPECT_FALSE(b.isEmpty());
    EXPECT_EQ(*b.GetFloatArray("_A"), (std::vector<float>{1, 2, 3}));
    EXPECT_EQ(b.GetVectorArray("_A"), nullptr);
    const Vector4 v[] = {{1, 2, 3, 4}};
    b.SetVectorArray("_V", v);
    EXPECT_EQ(b.vectorArrayNames(), std::vector<std::string>{"_V"});
    MaterialPropertyBlock c = b;
    EXPECT_TRUE(c == b);
    c.SetFloatArray("_A", std::vector<float>{1, 2});
    EXPECT_FALSE(c == b);
    // Taken before Clear and compared after a refill of the same length, three floats, so the kept
    // buffer has no need to grow.
    const float* storage = b.GetFloatArray("_A")->data();
    b.Clear();
    EXPECT_TRUE(b.isEmpty());
    EXPECT_EQ(b.GetFloatArray("_A"), nullptr);
    EXPECT_TRUE(b.floatArrayNames().empty());
    b.SetFloatArray("_A", std::vector<float>{4, 5, 6});
    EXPECT_EQ(b.GetFloatArray("_A")->data(), storage) << "refilled in place";
}

} // namespace
} // namespace zq
