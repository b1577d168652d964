#pragma once
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <memory>

namespace zq {

class Material;
class Transform;

// Drives an eye material (chamber depth, radius, refraction index, the way
// it faces) and turns the eye towards its target every frame.
class eye : public Component {
public:
    const char* typeName() const override { return "eye"; }
    eye() = default;
    eye(const eye& o)
        : Component(o), mat(o.mat), dirObject(o.dirObject), depth(o.depth), radius(o.radius), IOR(o.IOR),
          frontNormal(o.frontNormal) {}

    std::shared_ptr<Material> mat;
    Ref<Transform> dirObject;
    float depth = 1.441f;
    float radius = 0.143f;
    float IOR = 0.538f;
    Vector3 frontNormal{0, 0, -1};

    void start() override;
    void update() override;
    void onDestroy() override;
    void OnApplicationQuit();
    void remapReferences(const ObjectRemap& copies) override;

private:
    std::uint64_t quit_ = 0;
};

} // namespace zq
