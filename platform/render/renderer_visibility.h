#pragma once
#include <vector>

namespace zq {

class Camera;
class Renderer;

// Which renderers the cameras of a frame saw. A renderer seen in one frame
// and by none of the next frame's cameras tells its object's components once
// (onBecameInvisible); a renderer switched off or destroyed tells nothing.
class RendererVisibility {
public:
    // Whether the camera, drawing the renderer's layer, has part of it in view.
    static bool inView(const Renderer& r, const Camera& camera);
    // Called once a frame, after the cameras have drawn.
    static void update(const std::vector<Renderer*>& renderers, const std::vector<Camera*>& viewers);
};

} // namespace zq
