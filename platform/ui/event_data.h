/*
 * Plain records that carry a UI event to its handlers. Handlers take them by reference, so a
 * change made by one, such as setting `used`, is seen by those called after it.
 */
#pragma once
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {

class GameObject;
class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;
    Graphic* graphic = nullptr;
    int sortingOrder = 0;
    int depth = 0;
    Vector2 screenPosition;
};

// What every UI event carries; `used` stops further handling by the control.
struct BaseEventData {
    bool used = false;
    Ref<GameObject> selectedObject;
    virtual ~BaseEventData() = default;
};

struct PointerEventData : BaseEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;
    Vector2 scrollDelta;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
};

// EventSystem::Move uses these values as indices into its table of vectors, so numbers and table
// order must change together.
enum class MoveDirection { Left = 0, Up = 1, Right = 2, Down = 3, None = 4 };

struct AxisEventData : BaseEventData {
    Vector2 moveVector;
    MoveDirection moveDir = MoveDirection::None;
};

} // namespace zq
