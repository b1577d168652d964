/*
 * Creates the one ZqUtil class builder, exposes useSafeAreaAdaptive itself, then passes the
 * builder by reference through the five family binders.
 */
#include "core/util/lua/util_lua.h"

#include "core/util/lua/zq_util_families.h"

namespace zq {

void registerUtilLua(lua::LuaState& state) {
    ZqUtilBuilder b(state, "ZqUtil");
    b.staticField<&ZqUtil::useSafeAreaAdaptive>("useSafeAreaAdaptive");
    bindZqUtilPaths(state, b);
    bindZqUtilImages(state, b);
    bindZqUtilDevice(state, b);
    bindZqUtilRendering(state, b);
    bindZqUtilHashesAndMedia(state, b);
}

} // namespace zq
