#pragma once

namespace zq {

struct InputSettings;

// At least one touch, and the first one not over a UI element (a UI raycast
// of the current event system at its position hits nothing).
bool primaryTouchFreeOfUi(const InputSettings& input);

} // namespace zq
