/*
 * Checks the CPU kernel that paints and clears an area mask, both through Graphics::Blit and
 * called directly, and maskCoversArea, which reads the painted mask back. Small images with known
 * reds are painted into an 8 x 4 mask and single texels are compared. Two further tests cover
 * neighbouring parts: pooled command buffers with their recorded commands, and the limits of the
 * dynamic resolution factors.
 */
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/graphics.h"
#include "platform/render/material.h"
#include "platform/render/render_texture.h"
#include "platform/render/scalable_buffer_manager.h"
#include "platform/render/shader_globals.h"
#include "platform/render/texel_kernel.h"
#include "platform/render/texture_2d.h"
#include "render_fixture.h"

namespace zq {
namespace {

struct TexelKernel : test::RenderFixture {
    // One byte a texel, 8 x 4. Without keepTexels the kernel would refuse the target and nothing
    // could be read back.
    std::shared_ptr<RenderTexture> mask = [] {
        RenderTextureDescriptor d;
        d.width = 8;
        d.height = 4;
        d.colorFormat = RenderTextureFormat::R8;
        auto rt = std::make_shared<RenderTexture>(d);
        rt->name = "Mask";
        rt->keepTexels();
        return rt;
    }();
    std::shared_ptr<Material> material(const std::string& shader) {
        auto s = std::make_shared<Shader>();
        s->name = shader;
        // Three names, so that the pass indices 1 and 2 the kernel answers to exist.
        s->passes = {"A", "B", "C"};
        return std::make_shared<Material>(s);
    }
    // A 2 x 2 image, rows from the top, red given per pixel.
    static std::shared_ptr<Texture2D> image(std::uint8_t tl, std::uint8_t tr, std::uint8_t bl, std::uint8_t br) {
        auto t = std::make_shared<Texture2D>();
        t->width = t->height = 2;
        // Green, blue and alpha are 9 throughout, so a kernel reading the wrong channel would
        // leave 9 in the mask.
        t->pixels = {tl, 9, 9, 9, tr, 9, 9, 9, bl, 9, 9, 9, br, 9, 9, 9};
        return t;
    }
};

TEST_F(TexelKernel, PaintKeepsTheLargerOfMaskAndAreaRedAtTexelCentresAndResetClears) {
    auto m = material("Unlit/FOW_ID_Select");
    m->SetTexture("_fogBlendTex", image(200, 0, 0, 50));
    Graphics::Blit(nullptr, mask, m, 1);
    // Mask rows run from the bottom: the image's top row is mask rows 2 and 3.
    EXPECT_EQ(mask->texel(0, 3), 200);
    // Each image pixel covers 4 x 2 texels. Column 3 has its centre at 3.5 / 8 * 2 = 0.875, image
    // column 0; column 4 at 1.125, image column 1. Row 2 gives (1 - 2.5 / 4) * 2 = 0.75, the
    // image's top row.
    EXPECT_EQ(mask->texel(3, 2), 200);
    EXPECT_EQ(mask->texel(4, 3), 0);
    EXPECT_EQ(mask->texel(7, 0), 50);
    EXPECT_EQ(mask->texel(0, 0), 0);

    // Painting merges: the top left stays max(200, 100) = 200, the bottom right rises to max(50,
    // 255) = 255.
    m->SetTexture("_fogBlendTex", image(100, 0, 0, 255));
    Graphics::Blit(nullptr, mask, m, 1);
    EXPECT_EQ(mask->texel(0, 3), 200) << "the larger stays";
    EXPECT_EQ(mask->texel(7, 0), 255);

    struct Case {
        std::string shader;
        int pass;
        bool keeps;
        bool ran;
    };
    // The reset that runs comes last, so the count after the loop sees its result.
    for (const Case& c : {Case{"Unlit/FOW_ID_Select", 0, true, false}, Case{"Other", 2, true, false},
                          Case{"Unlit/FOW_ID_Select", 2, false, false}, Case{"Unlit/FOW_ID_Select", 2, true, true}}) {
        // Same size and format as the mask, but keepTexels was not called on it.
        RenderTexture plain(mask->descriptor());
        RenderTexture& target = c.keeps ? *mask : plain;
        EXPECT_EQ(runTexelKernel(*material(c.shader), c.pass, target), c.ran) << c.shader << " " << c.pass;
        EXPECT_FALSE(plain.keepsTexels()) << "a draw never starts keeping texels";
    }
    EXPECT_EQ(std::count(mask->texels().begin(), mask->texels().end(), 0), 32) << "reset: all 0";

    auto noArea = material("Unlit/FOW_ID_Select");
    EXPECT_FALSE(runTexelKernel(*noArea, 1, *mask)) << "no area texture: nothing";
    noArea->SetTexture("_fogBlendTex", std::make_shared<Texture2D>());
    // The return value tells that the kernel ran, not that a texel changed: a texture without
    // pixels still counts as a run.
    EXPECT_TRUE(runTexelKernel(*noArea, 1, *mask));
    EXPECT_EQ(std::count(mask->texels().begin(), mask->texels().end(), 0), 32) << "an empty image paints nothing";
}

TEST_F(TexelKernel, PooledBuffersScopesAndMatricesAreRecordedAndGlobal) {
    camera("cam", 0);
    auto cmd = CommandBufferPool::Get("Pass A");
    EXPECT_EQ(CommandBufferPool::outstanding(), 1);
    EXPECT_EQ(cmd->name, "Pass A");
    // Kept as a bare address, since the pointer itself is moved into the pool below.
    CommandBuffer* first = cmd.get();
    Matrix4x4 m;
    m.at(0, 3) = 5;
    {
        // The scope records BeginSample when built and EndSample when destroyed, so the block has
        // to close before the buffer is executed.
        ProfilingScope scope(*cmd, "Scope");
        cmd->SetGlobalMatrix("_M", m);
    }
    Graphics::ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
    EXPECT_EQ(CommandBufferPool::outstanding(), 0);
    auto again = CommandBufferPool::Get("Pass B");
    EXPECT_EQ(again.get(), first) << "given back and handed out again";
    EXPECT_TRUE(again->commands().empty()) << "cleared";
    EXPECT_EQ(again->name, "Pass B");
    CommandBufferPool::Release(std::move(again));

    // Executing the buffer has already set the global, before the frame is stepped.
    EXPECT_EQ(ShaderGlobals::current().matrices.at("_M").at(0, 3), 5);
    step();
    std::vector<std::string> kinds;
    for (const auto& c : frame().immediate) kinds.push_back(std::string(renderCommandKindName(c.kind)) + " " + c.name);
    EXPECT_EQ(kinds, (std::vector<std::string>{"BeginSample Scope", "SetGlobalMatrix _M", "EndSample Scope"}));
    EXPECT_EQ(frame().immediate[1].matrix.at(0, 3), 5);
}

TEST_F(TexelKernel, DynamicResolutionFactorsStayWithinZeroToOne) {
    auto& s = ScalableBufferManager::current();
    EXPECT_EQ(s.widthScaleFactor(), 1);
    s.ResizeBuffers(0.5f, 0.75f);
    EXPECT_EQ(s.widthScaleFactor(), 0.5f);
    EXPECT_EQ(s.heightScaleFactor(), 0.75f);
    // A factor of 0 becomes 1 instead of keeping the earlier 0.5, and 2 is limited to 1.
    s.ResizeBuffers(0, 2);
    EXPECT_EQ(s.widthScaleFactor(), 1);
    EXPECT_EQ(s.heightScaleFactor(), 1);
}

} // namespace
} // namespace zq

namespace zq {
namespace {

// The mask holds an area once every texel is at least the area's red as the
// paint samples it, so what was painted reads back as held, and nothing else.
TEST_F(TexelKernel, AMaskHoldsAnAreaOnceEveryTexelIsPaintedAsThePaintSamplesIt) {
    auto m = material("Unlit/FOW_ID_Select");
    auto topLeft = image(200, 0, 0, 0);
    auto bottomRight = image(0, 0, 0, 50);
    EXPECT_FALSE(maskCoversArea(*topLeft, *mask));
    // Any texel is at least 0, so an image with pixels but no red is held, unlike the texture
    // without pixels below.
    EXPECT_TRUE(maskCoversArea(*image(0, 0, 0, 0), *mask)) << "an empty shape is held by any mask";
    m->SetTexture("_fogBlendTex", topLeft);
    Graphics::Blit(nullptr, mask, m, 1);
    EXPECT_TRUE(maskCoversArea(*topLeft, *mask));
    // The bottom right texels are still 0, less than 50.
    EXPECT_FALSE(maskCoversArea(*bottomRight, *mask));
    EXPECT_FALSE(maskCoversArea(*image(255, 0, 0, 0), *mask)) << "a brighter shape is not yet held";
    // Row 3, column 3 lies in the painted top left block; 199 is one below the 200 the area asks
    // for there.
    mask->texels()[static_cast<std::size_t>(3 * 8 + 3)] = 199;
    EXPECT_FALSE(maskCoversArea(*topLeft, *mask)) << "one texel short";

    auto noPixels = std::make_shared<Texture2D>();
    EXPECT_FALSE(maskCoversArea(*noPixels, *mask));
    RenderTextureDescriptor d;
    d.width = d.height = 4;
    // The area has pixels, so the answer rests on the target alone.
    EXPECT_FALSE(maskCoversArea(*topLeft, RenderTexture(d))) << "a target that keeps no texels holds nothing";
}

} // namespace
} // namespace zq
