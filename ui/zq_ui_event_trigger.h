#pragma once
#include "platform/ui/event_trigger.h"
#include "platform/ui/ui_event.h"

#include <string>

namespace zq {

class GameObject;
class Transform;

enum class ZqUIEventType {
    onClickWithNone = 1,
    onClickWithObject = 2,
    onClickWithName = 3,
    onClick = 4,
    onDown = 5,
    onEnter = 6,
    onExit = 7,
    onUp = 8,
};

// The client's own widgets' way to hear pointer events through plain
// callbacks (each field holds any number of them). The events it does not
// name are left to the event-trigger base.
class ZqUIEventTrigger : public EventTrigger {
public:
    const char* typeName() const override { return "ZqUIEventTrigger"; }

    UIEvent<> onClickWithNone;
    UIEvent<GameObject*> onClickWithObject;
    UIEvent<const std::string&> onClickWithName;
    UIEvent<PointerEventData&> onClick, onDown, onEnter, onExit, onUp, onBeginDrag, onDrag, onEndDrag;
    UIEvent<BaseEventData&> onSelect, onUpdateSelect;

    static ZqUIEventTrigger& Get(GameObject& go);
    static ZqUIEventTrigger& Get(Transform& t);
    // Adds callback to the transform's onUp (for onUp) or onDown (for onDown)
    // field; other types add nothing, but the trigger is there afterwards.
    static void AddListener(ZqUIEventType eventType, std::function<void(PointerEventData&)> callback,
                            Transform* t);

    void OnPointerClick(PointerEventData& e) override;
    void OnPointerDown(PointerEventData& e) override { onDown.Invoke(e); }
    void OnPointerEnter(PointerEventData& e) override { onEnter.Invoke(e); }
    void OnPointerExit(PointerEventData& e) override { onExit.Invoke(e); }
    void OnPointerUp(PointerEventData& e) override { onUp.Invoke(e); }
    void OnSelect(BaseEventData& e) override { onSelect.Invoke(e); }
    void OnUpdateSelected(BaseEventData& e) override { onUpdateSelect.Invoke(e); }
    void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Invoke(e); }
    void OnDrag(PointerEventData& e) override { onDrag.Invoke(e); }
    void OnEndDrag(PointerEventData& e) override { onEndDrag.Invoke(e); }
};

} // namespace zq
