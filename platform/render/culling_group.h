#pragma once
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"

#include <vector>

namespace zq {


struct BoundingSphere {
    Vector3 position;
    float radius = 0;
};

// Visibility of bounding spheres for one camera, kept by index. The spheres
// are the owner's array (not copied): the owner moves them in place and the
// next render phase sees the change. Visibility is worked out in the render
// phase against the target camera's view, so what IsVisible reports during a
// frame's updates is the last render phase's answer; a sphere added since
// reads as invisible until then. Main thread only; made and read while an
// engine is live.
class CullingGroup {
public:
    CullingGroup();
    ~CullingGroup();
    CullingGroup(const CullingGroup&) = delete;
    CullingGroup& operator=(const CullingGroup&) = delete;

    // The owner's array of at least `length` spheres; it must outlive this
    // group or be replaced.
    void SetBoundingSpheres(BoundingSphere* spheres, int length);
    // How many spheres, from index 0, take part (clamped to the array).
    void SetBoundingSphereCount(int count);
    int boundingSphereCount() const { return count_; }

    Camera* targetCamera() const { return target_.get(); }
    void setTargetCamera(Camera* camera);

    // The last render phase's visibility of a sphere; false beyond the count
    // that phase saw, and without a target camera.
    bool IsVisible(int index) const;

    // Stops taking part in render phases and forgets the spheres.
    void Dispose();

    // The render phase's work (InstancedRendering).
    void computeVisibility();

private:
    BoundingSphere* spheres_ = nullptr;
    int length_ = 0;
    int count_ = 0;
    Ref<Camera> target_;
    std::vector<unsigned char> visible_;
    bool registered_ = false;
};

// A camera's view as the sphere test needs it, taken once per pass (no far
// plane in the stand-in: the view reaches to infinity in front of the camera).
struct CameraView {
    Vector3 position;
    Quaternion toLocal;
    bool orthographic = true;
    float halfW = 0, halfH = 0;        // orthographic
    float tanX = 0, tanY = 0, kx = 1, ky = 1; // perspective; k: 1 / sqrt(1 + tan²)
    static CameraView of(const Camera& camera);
    // Whether a sphere lies at least partly inside the view.
    bool contains(Vector3 centre, float radius) const;
};

bool sphereInView(const Camera& camera, Vector3 centre, float radius);

} // namespace zq
