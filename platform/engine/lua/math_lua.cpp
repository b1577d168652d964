/*
 * Makes the maths and colour value types available to a Lua state, so that a script can write
 * Vector3(3, 4, 5) and then read or assign the fields. bindMath builds one binding per type from a
 * constructor, field pointers and, for some types, an __eq metamethod. The values given to
 * defaults fill the trailing constructor parameters, which is how Color(1, 0.5, 0) gets an alpha
 * of 1.
 */
#include "platform/engine/lua/engine_lua_classes.h"
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/lua/lua_bind.h"

namespace zq {

void bindMath(lua::LuaState& state) {
    using namespace lua;
    ClassBuilder<Vector2>(state, "Vector2")
        .constructorFn(
            [](float x, float y) {
                // The new vector is handed over in a shared_ptr, while the other constructors here
                // return plain values.
                return std::make_shared<Vector2>(Vector2{x, y});
            },
            defaults(0.0f, 0.0f))
        .field<&Vector2::x>("x")
        .field<&Vector2::y>("y");
    ClassBuilder<Vector3>(state, "Vector3")
        .constructorFn(
            [](float x, float y, float z) {
                return Vector3{x, y, z};
            },
            defaults(0.0f, 0.0f, 0.0f))
        .field<&Vector3::x>("x")
        .field<&Vector3::y>("y")
        .field<&Vector3::z>("z");
    // Lua compares two distinct objects by identity unless an __eq metamethod is set. This one
    // compares the four floats exactly, so values that differ by rounding alone are unequal.
    ClassBuilder<Vector4>(state, "Vector4")
        .constructorFn([](float x, float y, float z, float w) { return Vector4{x, y, z, w}; },
                       defaults(0.0f, 0.0f, 0.0f, 0.0f))
        .field<&Vector4::x>("x")
        .field<&Vector4::y>("y")
        .field<&Vector4::z>("z")
        .field<&Vector4::w>("w")
        .metamethod("__eq", [](const Vector4& a, const Vector4& b) { return a == b; });
    ClassBuilder<Rect>(state, "Rect")
        .constructorFn([](float x, float y, float w, float h) { return Rect{x, y, w, h}; },
                       defaults(0.0f, 0.0f, 0.0f, 0.0f))
        .field<&Rect::x>("x")
        .field<&Rect::y>("y")
        .field<&Rect::width>("width")
        .field<&Rect::height>("height")
        .metamethod("__eq", [](const Rect& a, const Rect& b) { return a == b; });
    // Color() is transparent black; Color(r, g, b) is opaque.
    ClassBuilder<Color>(state, "Color")
        .constructorFn([] { return Color{}; })
        .constructorFn([](float r, float g, float b, float a) { return Color{r, g, b, a}; }, defaults(1.0f))
        .field<&Color::r>("r")
        .field<&Color::g>("g")
        .field<&Color::b>("b")
        .field<&Color::a>("a")
        .metamethod("__eq", [](const Color& x, const Color& y) { return x == y; });
    // Channels of 0 to 255; a number outside that range is refused.
    ClassBuilder<Color32>(state, "Color32")
        .constructorFn(
            [](std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { return Color32{r, g, b, a}; },
            defaults(std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}, std::uint8_t{0}))
        .field<&Color32::r>("r")
        .field<&Color32::g>("g")
        .field<&Color32::b>("b")
        .field<&Color32::a>("a")
        .metamethod("__eq", [](const Color32& x, const Color32& y) { return x == y; });
}

} // namespace zq
