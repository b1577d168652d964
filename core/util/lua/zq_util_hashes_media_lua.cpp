#include "core/util/lua/zq_util_families.h"
#include "platform/media/skeleton_graphic.h"

namespace zq {

void bindZqUtilHashesAndMedia(lua::LuaState&, ZqUtilBuilder& b) {
    b.staticFunction<&ZqUtil::GetMd5>("GetMd5")
        .staticFunction<&ZqUtil::GenerateAccountDeletionSign>("GenerateAccountDeletionSign")
        .staticFunction<&ZqUtil::FtDesEncode>("FtDesEncode")
        .staticFunction<&ZqUtil::PlayRigAnim>("PlayRigAnim");
}

} // namespace zq
