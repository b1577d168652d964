#pragma once

namespace zq {
class GameObject;
}

namespace zq::app {

// Taps the object as a finger on it would: the nearest click handler from it
// up through its parents takes the click (a button runs its calls). False
// when none does, or the object is inactive.
bool clickObject(GameObject& target);

} // namespace zq::app
