#pragma once
#include <initializer_list>

namespace zq {
class Animator;
class GameObject;
} // namespace zq

namespace zq::minigame {

// Adds an animator over one layer of the named empty states: the menu's
// panels play their states by name, for scenes built without the authors'
// clips (the standalone executable's scenes, tests).
Animator& addNamedStatesAnimator(GameObject& g, std::initializer_list<const char*> states);

} // namespace zq::minigame
