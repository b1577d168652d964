#pragma once
#include <cstdint>

namespace zq::RavorOzadod::Battle {

// The action an attack clip stands for; the build knows one.
enum class ActionClipKey : std::int32_t { None = 0 };

// The type of the controllers' four animation event slots; no value is named.
enum class AnimationEngEvent : std::int32_t {};

// Nothing is defined here yet; the name is kept for the records that refer to it.
class AnimationCustomDef {};

} // namespace zq::RavorOzadod::Battle
