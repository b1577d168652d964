#pragma once
#include <cstdint>

// The engine's small value kinds as the JSON layer reads and writes them.
// Plain structs so that this library needs nothing of the engine; another
// type joins by specialising zq::JsonCodec (see json_codec.h).
namespace zq::json {

struct Vector2 {
    float x = 0, y = 0;
    friend bool operator==(const Vector2&, const Vector2&) = default;
};
struct Vector3 {
    float x = 0, y = 0, z = 0;
    friend bool operator==(const Vector3&, const Vector3&) = default;
};
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    friend bool operator==(const Vector4&, const Vector4&) = default;
};
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    friend bool operator==(const Quaternion&, const Quaternion&) = default;
};
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};
// Colour of four floats.
struct Color {
    float r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color&, const Color&) = default;
};
// Colour of four bytes.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Color32&, const Color32&) = default;
};
struct Hash128 {
    std::uint32_t m_u32_0 = 0, m_u32_1 = 0, m_u32_2 = 0, m_u32_3 = 0;
    friend bool operator==(const Hash128&, const Hash128&) = default;
};
// A calendar date and time of day, without zone: what the text form carries.
struct DateTime {
    int year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

} // namespace zq::json
