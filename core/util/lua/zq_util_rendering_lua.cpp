/*
 * Binds four ZqUtil rendering functions by address, one statement each, on the shared builder; the
 * state is not needed because no helper class is registered.
 */
#include "core/util/lua/zq_util_families.h"
#include "platform/engine/transform.h"
#include "platform/render/texture_2d.h"

namespace zq {

void bindZqUtilRendering(lua::LuaState&, ZqUtilBuilder& b) {
    b.staticFunction<&ZqUtil::SetLODGroupIndex>("SetLODGroupIndex");
    b.staticFunction<&ZqUtil::CopyLightmapInfo>("CopyLightmapInfo");
    b.staticFunction<&ZqUtil::GetFirstLightmapTex>("GetFirstLightmapTex");
    b.staticFunction<&ZqUtil::GetCurSceneStartLightmapIndex>("GetCurSceneStartLightmapIndex");
}

} // namespace zq
