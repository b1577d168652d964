#include "core/util/lua/zq_util_families.h"
#include "platform/engine/transform.h"

namespace zq {

void bindZqUtilRendering(lua::LuaState&, ZqUtilBuilder& b) {
    b.staticFunction<&ZqUtil::SetLODGroupIndex>("SetLODGroupIndex");
}

} // namespace zq
