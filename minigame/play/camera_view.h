#pragma once

namespace zq {
class GameObject;
}

namespace zq::minigame {

// Whether part of the object is inside some orthographic camera's view: its
// box collider's extent around its position (the position alone without
// one). The stand-in's renderers do not report leaving the views; the play's
// objects that must know check this after their moves.
bool InSomeCameraView(const GameObject& object);

} // namespace zq::minigame
