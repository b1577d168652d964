#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

#include <memory>
#include <string>
#include <vector>

namespace zq::TA::GeometryGrassPainter {

// The brush data of the grass painter: the templates it paints with and the
// objects it painted.
class GeometryGrassBrushData : public Component {
public:
    std::vector<Ref<GameObject>> templates;
    std::vector<Ref<GameObject>> sceneObjects;
};

// The settings of the grass painter, an editor extension that is not part of
// the client: the component only carries them in the scene.
class GeometryGrassPainter : public Component {
public:
    static inline const std::string camName = "virtual cam";
    static constexpr int resolution = 512;

    std::shared_ptr<Mesh> filter = std::make_shared<Mesh>();
    int grassLimit = 50000;
    Vector3 lastPosition{0, 0, 0};
    Vector3 minMaxSize{1, 1, 1};
    Vector2 xRange{1, 1};
    Vector2 yRange{1, 1};
    Vector2 zRange{1, 1};
    float orthographicSiz = 3;
    float density = 1;
    float normalLimit = 1;
    int hitMask = 1;
    int paintMask = 1;
    Vector3 camPos{0, 5, 0};

    // Only the editor extension uses these.
    float brushSize = 1;
    Vector3 hitPosition{};
    Vector3 hitNormal{};
    std::shared_ptr<Texture> captureTexture;
    Ref<Camera> captureCamera;
    Ref<GeometryGrassBrushData> brushData;
};

} // namespace zq::TA::GeometryGrassPainter
