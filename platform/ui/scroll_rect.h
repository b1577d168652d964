#pragma once
#include "platform/engine/object_remap.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/ui_event.h"

namespace zq {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// Moves its content inside its viewport by dragging and scrolling. The
// stand-in has no inertia, and elastic movement settles at once (as clamped).
// The normalized position is 0 at the left or bottom end, 1 at the right or
// top; onValueChanged sends it after every move.
//
// The scrollbars it names follow the content, and it follows them: setting a
// bar's value moves the content. In its late update it keeps the content
// inside the view (unless unrestricted), at the bottom or left end while a
// bar is pinned there (Scrollbar), and the bars on its position.
//
// The drag handlers are the toolkit's own; a derived view that overrides
// them calls these for the scrolling it keeps.
class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    const char* typeName() const override { return "ScrollRect"; }
    UIEvent<Vector2> onValueChanged;
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // null: this object's rectangle
    bool horizontal = true, vertical = true;
    MovementType movementType = MovementType::Elastic;
    float scrollSensitivity = 1;
    Ref<Scrollbar> horizontalScrollbar, verticalScrollbar;

    void remapReferences(const ObjectRemap& copies) override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

    // The content moves only while it is dragged or scrolled: the stand-in
    // has no inertia, so there is no motion left to stop and the velocity stays zero.
    Vector2 velocity{0, 0};
    void StopMovement() { velocity = {0, 0}; }

    Vector2 normalizedPosition() const;
    void setNormalizedPosition(Vector2 n);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }

    void OnInitializePotentialDrag(PointerEventData&) override {}
    // A drag by the user unpins the bars.
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    bool dragging() const { return dragging_; }

    // Moves the content by a screen distance, clamps it and reports.
    void moveBy(Vector2 screenDelta);

private:
    RectTransform* view() const;
    void clamp();
    void linkBars();
    void unlinkBars();
    void syncBars();
    void onBar(bool isVertical, float value);

    bool dragging_ = false;
    bool syncing_ = false;
    Scrollbar* linkedH_ = nullptr;
    Scrollbar* linkedV_ = nullptr;
    Ref<Scrollbar> linkedHRef_, linkedVRef_;
    std::uint64_t linkH_ = 0, linkV_ = 0;
    Vector2 lastReported_{-1, -1};
};

} // namespace zq
