/*
 * Keeps the hover, press and selection state that controls share: the event handlers write it and
 * the getters read it. A derived control that overrides a handler has to call the version here to
 * keep that state right, as Slider does on a press.
 */
#pragma once
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"
#include "platform/ui/event_interfaces.h"

namespace zq {

class Graphic;

// A control the pointer and keys can reach: interactable (and under
// interactable canvas groups), selected on press.
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;

    bool IsInteractable() const;
    // A derived class with references of its own calls this too, or targetGraphic is not
    // redirected to the copy.
    void remapReferences(const ObjectRemap& copies) override;
    bool isPointerInside() const { return inside_; }
    bool isPointerDown() const { return down_; }
    bool hasSelection() const { return selected_; }
    void Select();

    void OnPointerDown(PointerEventData&) override;
    // Does not ask IsInteractable(), so a control disabled during a press is still released.
    void OnPointerUp(PointerEventData&) override { down_ = false; }
    void OnPointerEnter(PointerEventData&) override { inside_ = true; }
    void OnPointerExit(PointerEventData&) override { inside_ = false; }
    void OnSelect(BaseEventData&) override { selected_ = true; }
    void OnDeselect(BaseEventData&) override { selected_ = false; }

private:
    // Independent of one another: a pointer that leaves while held clears inside_ and leaves down_
    // set.
    bool inside_ = false, down_ = false, selected_ = false;
};

} // namespace zq
