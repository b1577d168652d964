#pragma once

namespace zq {

// Where a window goes on the window list (the value of ZqUIProperty.layer).
enum ZqUILayerType { BOTTOM = 0, TOP = 1, FLOAT = 2, STACK = 3 };

// Opening and closing effect flags, kept for the scripts.
enum ZqUIEffectType { NONE = 0, IN_SCALE = 1, OUT_SCALE = 2, IN_ALPHA = 4, OUT_ALPHA = 8 };

// Size classes, kept for the scripts.
enum class ZqUISize { Big = 1, Middle = 2, Small = 3 };

} // namespace zq
