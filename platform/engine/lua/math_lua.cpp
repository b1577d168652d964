#include "platform/engine/lua/engine_lua_classes.h"
#include "platform/engine/math.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void bindMath(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<Vector2>(state, "Vector2")
        .constructorFn(
            [](float x, float y) {
                return std::make_shared<Vector2>(Vector2{x, y});
            },
            defaults(0.0f, 0.0f))
        .field("x", &Vector2::x)
        .field("y", &Vector2::y);
    ClassBuilder<Vector3>(state, "Vector3")
        .constructorFn(
            [](float x, float y, float z) {
                return Vector3{x, y, z};
            },
            defaults(0.0f, 0.0f, 0.0f))
        .field("x", &Vector3::x)
        .field("y", &Vector3::y)
        .field("z", &Vector3::z);
}

} // namespace zq
