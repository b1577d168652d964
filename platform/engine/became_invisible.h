#pragma once

namespace zq {

class GameObject;

// Tells every component of the object, each call guarded, that its renderer
// left the view of every camera.
void sendBecameInvisible(GameObject& go);

} // namespace zq
