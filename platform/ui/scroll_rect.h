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
// top; onValueChanged sends it after every move of its own, and from its late
// update whenever the content or the view moved or changed size since the
// last send by any other means (code setting the anchored position, a tween),
// so listeners see every change once. Disabled, it neither drags nor scrolls.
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
    void start() override { remember(); }
    void lateUpdate() override;

    // The content moves only while it is dragged or scrolled: the stand-in
    // has no inertia, so there is no motion left to stop and the velocity stays zero.
    Vector2 velocity{0, 0};
    // Ends the content's movement; the calls are counted for callers to check.
    void StopMovement() {
        velocity = {0, 0};
        ++stopMovementCalls_;
    }
    int stopMovementCalls() const { return stopMovementCalls_; }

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
    // The content's place and both rectangles as last sent.
    void remember();
    struct Sent {
        Vector2 position;
        Rect content, view;
        bool operator==(const Sent&) const = default;
    };
    Sent now() const;
    Sent sent_;
    int stopMovementCalls_ = 0;
};

} // namespace zq
