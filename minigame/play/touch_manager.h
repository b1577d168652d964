#pragma once
#include "core/events/zq_event_handlers.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <cstdint>

namespace zq {
class Camera;
class GameObject;
class Material;
} // namespace zq

namespace zq::minigame {

// The player's hand: a press pulls the pin under it, a swipe pulls the first
// pin or cuts the first rope along each frame's stretch, and levels with
// ropes draw the swipe trail. The host can block it (9106).
class TouchManager final : public Component {
public:
    const char* typeName() const override { return "TouchManager"; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

    Color trailColor{1, 0, 0.38f, 1};
    float distanceFromCamera = 5;
    float startWidth = 0.01f;
    float endWidth = 0;
    float trailTime = 0.14f;
    std::int32_t lmTouch = -1;
    Ref<Camera> thisCamera;
    Ref<GameObject> trailTransform;
    bool checkTouch = true;
    bool cutOn = false;
    Vector3 oldMouse{};
    Vector3 currentMouse{};
    // The trail's look as made at start (no trail renderer stands in yet:
    // the trail object's visibility and place are what is drawn).
    std::shared_ptr<Material> trailMaterial;

    void OpenTouchHandler(std::int32_t value);
    void MoveTrailToCursor(Vector2 screenPosition);

private:
    // What the device reports of the primary pointer this frame.
    struct Pointer {
        bool pressed = false;
        bool held = false;
        Vector2 screen{};
    };
    Pointer readPointer() const;
    Vector3 worldPoint(Vector2 screen) const;
    void hit(Vector3 from, Vector3 to, bool pinsOnly);
    void showTrail(bool on);
    EventIntHandler touchHandler_;
};

} // namespace zq::minigame
