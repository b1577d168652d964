// The packaged crowd soldier as tools/instancing/make_baked.py lays it out:
// the records read back through the asset's own reader, the baked textures
// through the image decoder, and both checked against each other.
#include "platform/content/data_asset.h"
#include "platform/render/image_decoder.h"
#include "platform/render/mesh.h"
#include "render/instancing/renderer_asset.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace zq::EasyGPUInstancing {
namespace {

const std::string kFolder = std::string(ZQ_SOURCE_CONTENT) + "/Assets/Instancing/";

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Baked {
    std::shared_ptr<RendererAsset> asset;
    std::shared_ptr<Texture2D> texture;
};

// Fails the test (does not skip it) when the packaged files are missing.
Baked readBaked(const std::string& name) {
    Baked b;
    const std::string records = readFile(kFolder + name + ".data.json");
    EXPECT_FALSE(records.empty()) << kFolder + name + ".data.json is missing";
    if (records.empty()) return b;
    b.asset = RendererAsset::FromDataAsset(*content::DataAsset::parse(records));
    const std::string png = readFile(kFolder + name + "_anim.png");
    std::string error;
    b.texture = ImageDecoder::decode(reinterpret_cast<const std::uint8_t*>(png.data()), png.size(), {}, error);
    EXPECT_TRUE(b.texture) << name << "_anim.png: " << error;
    return b;
}

// The tool's byte forms.
int entryByte(float v) { return static_cast<int>(std::lround((v + 4) / 8 * 255)); }
constexpr std::array<float, 3> kBoxMin{-1.5f, -0.5f, -1.5f};
constexpr float kBoxSize = 3;
int positionByte(float p, int axis) { return static_cast<int>(std::lround((p - kBoxMin[axis]) / kBoxSize * 255)); }

std::array<int, 4> bytes(Color32 c) { return {c.r, c.g, c.b, c.a}; }

void expectNear(const std::array<int, 4>& got, const std::array<int, 4>& want, const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1) << what << ", channel " << i;
}

const Matrix4x4& tagAt(const InstancingAnimationClip& c, int frame) { return c.tagMatrices->front().matrices[frame]; }

void expectClipsAsBaked(const RendererAsset& a) {
    ASSERT_TRUE(a.animationList);
    ASSERT_TRUE(a.mesh);
    ASSERT_EQ(a.animationList->size(), 3u);
    const char* names[] = {"idle", "run", "attack"};
    const float lengths[] = {1.0f, 0.8f, 1.2f};
    for (int i = 0; i < 3; ++i) {
        const auto& c = *(*a.animationList)[i];
        EXPECT_EQ(c.name, names[i]);
        EXPECT_FLOAT_EQ(c.length, lengths[i]);
        EXPECT_EQ(c.totalFrame, static_cast<int>(std::lround(lengths[i] * 30)) + 1) << c.name << ": both ends at 30 fps";
        EXPECT_EQ(c.isDefault, i == 0);
        EXPECT_EQ(c.isLoop, i != 2);
        ASSERT_TRUE(c.tagNames && c.tagMatrices) << c.name;
        EXPECT_EQ(*c.tagNames, std::vector<std::string>{"hand_r"});
        ASSERT_EQ(c.tagMatrices->size(), 1u);
        EXPECT_EQ(static_cast<int>(c.tagMatrices->front().matrices.size()), c.totalFrame) << c.name;
    }
}

// The packaged asset of that name and type, its clips as baked.
Baked readChecked(const std::string& name, BakeType type) {
    Baked b = readBaked(name);
    if (!b.asset || !b.texture) return {};
    EXPECT_EQ(b.asset->assetName, name);
    EXPECT_EQ(b.asset->bakeType, type);
    expectClipsAsBaked(*b.asset);
    if (::testing::Test::HasFatalFailure()) return {};
    return b;
}

// At rest (idle's first frame, where nothing is turned) the hand's matrix is
// its bind position alone.
Vector3 handAtRest(const RendererAsset& a) {
    const Matrix4x4& m = tagAt(*a.animationList->front(), 0);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_FLOAT_EQ(m.at(r, c), r == c ? 1.f : 0.f);
    return {m.at(0, 3), m.at(1, 3), m.at(2, 3)};
}

TEST(BakedLayout, BoneMatrixClipsTileTheTextureFromTexelZero) {
    const Baked b = readChecked("soldier_bm", BakeType::BoneMatrixAnimation);
    ASSERT_TRUE(b.asset && b.texture);
    const RendererAsset& a = *b.asset;
    const Texture2D& t = *b.texture;
    const int w = t.width;
    auto texel = [&](int i) { return bytes(t.GetPixel(i % w, i / w)); };
    const Vector3 hand = handAtRest(a);

    int next = 0;
    for (const auto& clip : *a.animationList) {
        const auto& c = *clip;
        EXPECT_EQ(c.bonesCount, 8);
        EXPECT_EQ(c.startIndex, next) << c.name << " starts where the clip before it ends";
        EXPECT_EQ(c.pixelsCount, c.totalFrame * c.bonesCount * 3) << c.name;
        // The first texel: the root's first row at the clip's start. The root
        // only ever moves, so that row is (1, 0, 0, 0).
        expectNear(texel(c.startIndex), {entryByte(1), entryByte(0), entryByte(0), entryByte(0)}, c.name + " first");
        // The last texel: the hand (the last bone)'s third row at the last
        // frame, its skinning matrix the tag matrix moved back by the rest pose.
        const Matrix4x4& m = tagAt(c, c.totalFrame - 1);
        const float tz = m.at(2, 3) - (m.at(2, 0) * hand.x + m.at(2, 1) * hand.y + m.at(2, 2) * hand.z);
        expectNear(texel(c.startIndex + c.pixelsCount - 1),
                   {entryByte(m.at(2, 0)), entryByte(m.at(2, 1)), entryByte(m.at(2, 2)), entryByte(tz)},
                   c.name + " last");
        next = c.startIndex + c.pixelsCount;
    }
    EXPECT_LE(next, w * t.height);
    EXPECT_GT(next, w * (t.height - 1)) << "no empty row at the top";
    for (int i = next; i < w * t.height; ++i) ASSERT_EQ(texel(i), (std::array<int, 4>{0, 0, 0, 0})) << "texel " << i;
}

TEST(BakedLayout, VertexClipsTakeARowPerFrameWithVAtTheRowCentres) {
    const Baked b = readChecked("soldier_vp", BakeType::VertexAnimation);
    ASSERT_TRUE(b.asset && b.texture);
    const RendererAsset& a = *b.asset;
    const Texture2D& t = *b.texture;
    EXPECT_EQ(t.width, a.mesh->vertexCount) << "one texel per vertex";
    const float h = static_cast<float>(t.height);

    int row = 0;
    for (const auto& clip : *a.animationList) {
        const auto& c = *clip;
        EXPECT_NEAR(c.animStartV, (row + 0.5f) / h, 1e-6f) << c.name;
        EXPECT_NEAR(c.animEndV, (row + c.totalFrame - 1 + 0.5f) / h, 1e-6f) << c.name;
        EXPECT_EQ(c.startIndex, row * t.width) << c.name;
        EXPECT_EQ(c.pixelsCount, c.totalFrame * t.width) << c.name;
        // Vertex 0 is the root's box corner at -0.06 on each axis; every clip
        // starts with the root at rest.
        expectNear(bytes(t.GetPixel(0, row)),
                   {positionByte(-0.06f, 0), positionByte(-0.06f, 1), positionByte(-0.06f, 2), 255}, c.name + " first");
        // The last vertex is the hand's corner at +0.06: the tag matrix
        // carries that offset along at the last frame.
        const Matrix4x4& m = tagAt(c, c.totalFrame - 1);
        std::array<int, 4> want{0, 0, 0, 255};
        for (int axis = 0; axis < 3; ++axis)
            want[axis] = positionByte(
                m.at(axis, 0) * 0.06f + m.at(axis, 1) * 0.06f + m.at(axis, 2) * 0.06f + m.at(axis, 3), axis);
        expectNear(bytes(t.GetPixel(t.width - 1, row + c.totalFrame - 1)), want, c.name + " last");
        row += c.totalFrame;
    }
    EXPECT_EQ(row, t.height) << "the clips' rows fill the texture, nothing over";
}

} // namespace
} // namespace zq::EasyGPUInstancing
