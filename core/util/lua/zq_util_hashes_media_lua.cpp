/*
 * Binds ZqUtil's hash, token, animation and texture functions by address in one chained
 * expression. The argument and return types come from the declarations in ZqUtil, so changing a
 * signature there also changes what scripts must pass.
 */
#include "core/util/lua/zq_util_families.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"

namespace zq {

void bindZqUtilHashesAndMedia(lua::LuaState&, ZqUtilBuilder& b) {
    b.staticFunction<&ZqUtil::GetMd5>("GetMd5")
        .staticFunction<&ZqUtil::GenerateAccountDeletionSign>("GenerateAccountDeletionSign")
        .staticFunction<&ZqUtil::FtDesEncode>("FtDesEncode")
        .staticFunction<&ZqUtil::PlayRigAnim>("PlayRigAnim")
        .staticFunction<&ZqUtil::CreateSprite>("CreateSprite")
        .staticFunction<&ZqUtil::BytesToTexture>("BytesToTexture")
        .staticFunction<&ZqUtil::Texture2DToBase64>("Texture2DToBase64");
}

} // namespace zq
