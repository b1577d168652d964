#pragma once
#include "platform/engine/math.h"

#include <optional>

namespace zq {

class SceneCharacter;

// Where a character's damage and pop-up texts show: its actor's root in the
// world, raised by its model's height for the camera's view. None for a
// character that is not registered, has no actor root or no model row, or
// when the camera's view lies outside the model's height list.
std::optional<Vector3> CharacterTextPosition(int actorId, const SceneCharacter** character = nullptr);

} // namespace zq
