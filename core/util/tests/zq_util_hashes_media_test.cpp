#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"
#include "resources/codec/zq_base64.h"
#include "resources/codec/zq_ft_des.h"
#include "resources/codec/zq_zlib_util.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace zq {
namespace {

bool hexOf(const std::string& s, bool upper) {
    return s.size() == 32 && std::all_of(s.begin(), s.end(), [upper](unsigned char c) {
               return std::isdigit(c) || (upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f'));
           });
}

// MD5 of the UTF-8 bytes, 32 lower-case digits (RFC 1321's vectors); the
// deletion signature is the MD5 of the text token in 32 upper-case digits.
TEST(ZqUtilHashes, Md5FormsAndTheDeletionSignature) {
    EXPECT_EQ(ZqUtil::GetMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ZqUtil::GetMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(hexOf(ZqUtil::GetMd5("\xE4\xBD\xA0\xE5\xA5\xBD"), false));
    const std::string sign = ZqUtil::GenerateAccountDeletionSign("user-42");
    EXPECT_TRUE(hexOf(sign, true)) << sign;
    std::string lower = sign;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    EXPECT_EQ(lower, ZqUtil::GetMd5(ZqUtil::FtDesEncode("user-42")));
    EXPECT_EQ(ZqFtDes::FtDecode(ZqUtil::FtDesEncode("user-42")), "user-42");
}

// PlayRigAnim: nothing for no graphic; a warning and nothing else for a
// missing animation; otherwise setup pose, tracks cleared, track 0 set.
TEST(ZqUtilRig, PlayRigAnimResetsAndSetsTrackZero) {
    LogCapture log;
    Engine engine;
    engine.scenes().createScene("main");
    auto data = std::make_shared<SkeletonData>();
    data->animations = {{"idle", 1}, {"win", 0.5f}};
    auto& g = GameObject::create("coin").addComponent<SkeletonGraphic>();
    g.setSkeletonData(data);
    g.AnimationState().SetAnimation(1, "idle", true);
    ZqUtil::PlayRigAnim(nullptr, "win", false);
    ZqUtil::PlayRigAnim(&g, "dance", false);
    EXPECT_TRUE(log.contains("no animation dance"));
    EXPECT_EQ(g.skeleton().setupPoses(), 0);
    EXPECT_NE(g.AnimationState().GetCurrent(1), nullptr);
    ZqUtil::PlayRigAnim(&g, "win", true);
    EXPECT_EQ(g.skeleton().setupPoses(), 1);
    EXPECT_EQ(g.AnimationState().GetCurrent(1), nullptr) << "every track cleared";
    ASSERT_NE(g.AnimationState().GetCurrent(0), nullptr);
    EXPECT_EQ(g.AnimationState().GetCurrent(0)->animation, "win");
    EXPECT_TRUE(g.AnimationState().GetCurrent(0)->loop);
}

// A sprite over the whole texture with its pivot at the centre; picture
// bytes resize a 1 x 1 texture; bytes that are no picture leave it 1 x 1;
// the Base64 text inflates back to the bytes.
TEST(ZqUtilTextures, SpritesTexturesAndBase64) {
    LogCapture log;
    auto tex = std::make_shared<Texture2D>();
    tex->width = 64;
    tex->height = 32;
    auto sprite = ZqUtil::CreateSprite(tex);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect.width, 64.f);
    EXPECT_EQ(sprite->rect.height, 32.f);
    EXPECT_EQ(sprite->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(ZqUtil::CreateSprite(nullptr), nullptr);
    // A 2 x 1 24-bit BMP.
    const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                                 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0x13, 0x0b, 0, 0, 0x13, 0x0b, 0, 0, 0, 0, 0, 0,
                                 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0};
    auto t = ZqUtil::BytesToTexture(std::string(reinterpret_cast<const char*>(bmp), sizeof bmp));
    EXPECT_EQ(t->width, 2);
    EXPECT_EQ(t->height, 1);
    EXPECT_TRUE(t->pixels.empty()) << "no readable copy";
    auto bad = ZqUtil::BytesToTexture("not a picture");
    EXPECT_EQ(bad->width, 1);
    EXPECT_TRUE(log.contains("BytesToTexture"));
    const std::string text = ZqUtil::Texture2DToBase64("picture bytes");
    const auto packed = ZqBase64::Decode(text);
    const auto back = ZqZLibUtil::deCompressBytes(packed);
    EXPECT_EQ(std::string(back.begin(), back.end()), "picture bytes");
}

} // namespace
} // namespace zq
