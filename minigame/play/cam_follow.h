#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {
class Camera;
class GameObject;
class Image;
} // namespace zq

namespace zq::minigame {

// The camera rig's zoom onto the hero or the hostage when a level ends; alone,
// it also scales the result panel in and starts the coin flight of a win.
class CamFollow final : public Component {
public:
    const char* typeName() const override { return "CamFollow"; }
    void awake() override;
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

    Ref<Camera> _myCam;
    Ref<GameObject> objectToFollow;
    float speed = 2;
    float camSize = 2.7f;
    bool beginFollow = false;
    Vector3 position{};
    float interpolation = 0;
    Ref<GameObject> PanelWin;
    Ref<Image> BG;
    Vector3 oriPos{1, 1, 1};
    float oriCameraSize = 0;

    void ResetCamera();
};

} // namespace zq::minigame
