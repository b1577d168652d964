/*
 * Turns simulated pointer and key input into calls on UI handlers. Pointer input goes through
 * PointerMove, which raycasts, stores the front hit in pointer_ and updates hover; press, release
 * and scroll then act on that stored hit. pointer_ and pressed_ carry a gesture from PointerDown
 * through the moves to PointerUp, so the calls belong in that order. Rays read a cached list of
 * graphics sorted into screen cells, which candidates() refreshes on demand by comparing versions.
 * Key events skip the ray and go to the selected object.
 */
#include "platform/ui/event_system.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/rect_transform.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/execute_events.h"
#include "platform/ui/graphic.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace zq {

namespace {
// The toolkit's one live event system, as a device has one.
Ref<EventSystem>& currentSlot() {
    static Ref<EventSystem> slot;
    return slot;
}

// Every graphic and canvas under t, depth first, in drawing order.
void collect(const Transform& t, std::vector<Graphic*>& graphics, std::vector<const Canvas*>& canvases) {
    const GameObject& g = t.gameObject();
    for (std::size_t i = 0, n = g.componentCount(); i < n; ++i) {
        Component& c = g.componentAt(i);
        if (c.destroyed()) continue;
        if (auto* gr = c.as<Graphic>()) graphics.push_back(gr);
        else if (auto* cv = c.as<Canvas>()) canvases.push_back(cv);
    }
    for (std::size_t i = 0; i < t.childCount(); ++i) collect(t.getChild(i), graphics, canvases);
}

bool inside(const Rect& r, Vector2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// The cell of a screen coordinate along one side, or -1 off the screen.
int cellOf(float v, float side, int cells) {
    // The negated comparisons also turn away NaN. On a side of 1920 with 16 cells, 960 falls in
    // cell 8; 1920 works out as 16 and is held to 15, the last cell.
    if (!(v >= 0) || !(v <= side) || side <= 0) return -1;
    return std::min(cells - 1, static_cast<int>(v / side * static_cast<float>(cells)));
}
} // namespace

const EventSystem::Candidates& EventSystem::candidates() const {
    Engine& e = Engine::current();
    Candidates& c = candidates_;
    bool rects = false;
    // The list holds raw pointers, good only while the structure version stands, so this check
    // comes before anything reads them.
    if (c.structure != e.structureVersion()) {
        c.graphics.clear();
        std::vector<const Canvas*> canvases;
        std::vector<Scene*> scenes = e.scenes().loadedScenes();
        scenes.push_back(&e.scenes().dontDestroyOnLoadScene());
        for (Scene* s : scenes)
            for (GameObject* root : s->rootGameObjects()) collect(root->transform(), c.graphics, canvases);
        c.canvases.clear();
        for (const Canvas* cv : canvases) c.canvases.push_back({cv, 0, -1});
        c.structure = e.structureVersion();
        rects = true;
    }
    const Vector2 screen{static_cast<float>(e.screen().width), static_cast<float>(e.screen().height)};
    rects = rects || c.layout != e.layoutVersion() || !(c.screen == screen);
    for (auto& cs : c.canvases) {
        const CanvasState now{cs.canvas, cs.canvas->scaleFactor, static_cast<int>(cs.canvas->renderMode)};
        if (!(now == cs)) {
            cs = now;
            rects = true;
        }
    }
    if (rects) {
        const std::size_t n = c.graphics.size();
        constexpr int kCells = Candidates::kCells;
        c.rects.assign(n, Rect{0, 0, -1, -1}); // no point lies in a negative rectangle
        // Each rectangle's cells, clipped to the screen; none when it lies off it.
        std::vector<std::array<int, 4>> spans(n, {0, -1, 0, -1});
        std::vector<std::uint32_t> counts(kCells * kCells + 1, 0);
        // The same arithmetic as cellOf, so a point on the screen and within a rectangle falls in
        // one of that rectangle's cells. The clamp brings parts beyond the screen to the border
        // cells.
        auto clip = [](float v, float side) {
            return std::clamp(static_cast<int>(v / side * kCells), 0, kCells - 1);
        };
        for (std::size_t i = 0; i < n; ++i) {
            RectTransform* rt = c.graphics[i]->rectTransform();
            if (!rt) continue;
            const Rect r = rt->screenRect();
            // Kept even when the checks below give it no cells, because a point off the screen is
            // tested against the whole list.
            c.rects[i] = r;
            if (!(r.width >= 0) || !(r.height >= 0) || screen.x <= 0 || screen.y <= 0) continue;
            if (r.x > screen.x || r.x + r.width < 0 || r.y > screen.y || r.y + r.height < 0) continue;
            spans[i] = {clip(r.x, screen.x), clip(r.x + r.width, screen.x), clip(r.y, screen.y),
                        clip(r.y + r.height, screen.y)};
            for (int y = spans[i][2]; y <= spans[i][3]; ++y)
                for (int x = spans[i][0]; x <= spans[i][1]; ++x) ++counts[static_cast<std::size_t>(y * kCells + x)];
        }
        c.cellStart.assign(kCells * kCells + 1, 0);
        // Running totals: counts 2, 0, 3 give starts 0, 2, 2, 5, so cell 1 is empty and cell 2
        // owns entries 2 to 4.
        for (int k = 0; k < kCells * kCells; ++k)
            c.cellStart[static_cast<std::size_t>(k) + 1] = c.cellStart[static_cast<std::size_t>(k)] + counts[static_cast<std::size_t>(k)];
        c.cellGraphics.assign(c.cellStart.back(), 0);
        // Each cell's next free position. Graphics are visited by rising index, so every cell's
        // slice stays in drawing order.
        std::vector<std::uint32_t> fill(c.cellStart.begin(), c.cellStart.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            for (int y = spans[i][2]; y <= spans[i][3]; ++y)
                for (int x = spans[i][0]; x <= spans[i][1]; ++x)
                    c.cellGraphics[fill[static_cast<std::size_t>(y * kCells + x)]++] = static_cast<std::uint32_t>(i);
        c.layout = e.layoutVersion();
        c.screen = screen;
    }
    return c;
}

// The system that awakes last takes the slot, replacing an earlier one.
void EventSystem::awake() { currentSlot() = this; }

// A system already replaced leaves the slot to its successor.
void EventSystem::onDestroy() {
    if (currentSlot().get() == this || !currentSlot()) currentSlot() = nullptr;
}

EventSystem* EventSystem::current() { return currentSlot().get(); }

namespace {
// A canvas offers its graphics to rays only through an enabled raycaster
// of its own; a nested canvas does not borrow its parent's.
bool raysReach(const Canvas& c) {
    for (GraphicRaycaster* r : c.gameObject().getComponents<GraphicRaycaster>())
        if (r->enabled()) return true;
    return false;
}
} // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<RaycastResult> out;
    Engine* e = Engine::tryCurrent();
    if (!e) return out;
    // A raycast filter that changes the scene graph or a rectangle makes the
    // list stale: the ray starts again over the new one (a few times at most).
    for (int attempt = 0; attempt < 4; ++attempt) {
        out.clear();
        const Candidates& c = candidates();
        // Read after candidates(), so they describe the list in hand; a later difference means
        // something changed during the ray.
        const std::uint64_t structure = e->structureVersion(), layout = e->layoutVersion();
        bool stale = false;
        // The point's cell, or every graphic for a point off the screen.
        const int cx = cellOf(p.x, c.screen.x, Candidates::kCells), cy = cellOf(p.y, c.screen.y, Candidates::kCells);
        const bool onScreen = cx >= 0 && cy >= 0;
        const std::size_t cell = onScreen ? static_cast<std::size_t>(cy * Candidates::kCells + cx) : 0;
        const std::size_t from = onScreen ? c.cellStart[cell] : 0;
        const std::size_t to = onScreen ? c.cellStart[cell + 1] : c.graphics.size();
        for (std::size_t k = from; k < to && !stale; ++k) {
            const std::size_t i = onScreen ? c.cellGraphics[k] : k;
            if (!inside(c.rects[i], p)) continue;
            Graphic* gr = c.graphics[i];
            if (!gr->raycastTarget) continue;
            const bool hit = gr->Raycast(p);
            // Checked before the hit is used or the list read again: Graphic::Raycast runs
            // filters, and after a change the pointers in the list may no longer be valid.
            if ((stale = e->structureVersion() != structure || e->layoutVersion() != layout)) break;
            if (!hit) continue;
            Canvas* c = gr->canvas();
            if (!c || !c->isActiveAndEnabled() || !raysReach(*c)) continue;
            out.push_back({Ref<GameObject>(gr->gameObject()), gr, c->effectiveSortingOrder(), static_cast<int>(i), p});
        }
        if (!stale) break;
    }
    // Hits with (order, depth) of (0, 9), (5, 2) and (5, 7) come out as (5, 7), (5, 2), (0, 9).
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return out;
}

// Moving from A to its sibling B exits A and enters B, while their shared parents hear nothing;
// moving from a child to its parent only exits the child. Exit handlers still see the old
// pointerEnter, enter handlers the new one.
void EventSystem::processEnterExit(GameObject* newEnter) {
    GameObject* old = pointer_.pointerEnter.get();
    if (old == newEnter) return;
    // Exit the old chain up to the common ancestor, enter the new one.
    auto chain = [](GameObject* g) {
        std::vector<GameObject*> v;
        for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) v.push_back(&t->gameObject());
        return v;
    };
    auto oldChain = chain(old), newChain = chain(newEnter);
    for (GameObject* g : oldChain) {
        if (std::find(newChain.begin(), newChain.end(), g) != newChain.end()) break;
        ExecuteEvents::Execute<IPointerExitHandler>(
            g, [&](IPointerExitHandler& h) { h.OnPointerExit(pointer_); });
    }
    pointer_.pointerEnter = newEnter;
    for (GameObject* g : newChain) {
        if (std::find(oldChain.begin(), oldChain.end(), g) != oldChain.end()) break;
        ExecuteEvents::Execute<IPointerEnterHandler>(
            g, [&](IPointerEnterHandler& h) { h.OnPointerEnter(pointer_); });
    }
}

void EventSystem::PointerMove(Vector2 p) {
    pointer_.delta = p - pointer_.position;
    pointer_.position = p;
    auto hits = RaycastAll(p);
    pointer_.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
    processEnterExit(pointer_.pointerCurrentRaycast.gameObject.get());
    if (!pressed_) return;
    GameObject* drag = pointer_.pointerDrag.get();
    if (!drag) return;
    // Measured from the press point, not the last move: with a threshold of 10, a press at (100,
    // 100) and a move to (106, 108) starts the drag. The same move also sends the first OnDrag,
    // and the release will not click.
    if (!pointer_.dragging && (p - pointer_.pressPosition).magnitude() >= pixelDragThreshold) {
        pointer_.dragging = true;
        pointer_.eligibleForClick = false;
        ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(pointer_); });
    }
    if (pointer_.dragging)
        ExecuteEvents::Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(pointer_); });
}

// The move comes first so that the hit under p is fresh, and pressed_ is set after it so that the
// jump to p does not count as dragging for this press.
void EventSystem::PointerDown(Vector2 p) {
    PointerMove(p);
    pressed_ = true;
    pointer_.delta = {};
    pointer_.pressPosition = p;
    pointer_.dragging = false;
    pointer_.eligibleForClick = true;
    pointer_.used = false;
    pointer_.pointerPressRaycast = pointer_.pointerCurrentRaycast;
    GameObject* hit = pointer_.pointerCurrentRaycast.gameObject.get();
    // The object that takes the down event becomes the pressed one; failing that, the nearest
    // click handler does. If a child takes the down and only its parent handles clicks, PointerUp
    // finds the parent, not the pressed child, and sends no click.
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit, [&](IPointerDownHandler& h) { h.OnPointerDown(pointer_); });
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    // Pressing elsewhere than the selection deselects it.
    if (GameObject* sel = selected_.get(); sel && ExecuteEvents::GetEventHandler<ISelectHandler>(hit) != sel)
        SetSelectedGameObject(nullptr);
    pointer_.pointerPress = press;
    pointer_.clickCount = 1;
    GameObject* drag = ExecuteEvents::GetEventHandler<IDragHandler>(hit);
    pointer_.pointerDrag = drag;
    if (drag)
        ExecuteEvents::Execute<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(pointer_); });
}

void EventSystem::PointerUp(Vector2 p) {
    // pressed_ is still true here, so a release far from the press can itself start the drag and
    // lose the click. Without a drag handler, distance does not rule out a click.
    PointerMove(p);
    GameObject* press = pointer_.pointerPress.get();
    GameObject* hit = pointer_.pointerCurrentRaycast.gameObject.get();
    if (press)
        ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(pointer_); });
    // A click needs the same object at press and release; a drop is tried only when no click was
    // sent.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit);
    if (press && clickHandler == press && pointer_.eligibleForClick)
        ExecuteEvents::Execute<IPointerClickHandler>(
            press, [&](IPointerClickHandler& h) { h.OnPointerClick(pointer_); });
    else if (pointer_.dragging)
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(hit, [&](IDropHandler& h) { h.OnDrop(pointer_); });
    if (GameObject* drag = pointer_.pointerDrag.get(); drag && pointer_.dragging)
        ExecuteEvents::Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(pointer_); });
    // Cleared last, so that the up, click, drop and end-drag handlers can still read the press and
    // drag in pointer_.
    pressed_ = false;
    pointer_.dragging = false;
    pointer_.pointerPress = nullptr;
    pointer_.pointerDrag = nullptr;
}

void EventSystem::Scroll(Vector2 p, Vector2 delta) {
    PointerMove(p);
    pointer_.scrollDelta = delta;
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(pointer_.pointerCurrentRaycast.gameObject.get(),
                                                    [&](IScrollHandler& h) { h.OnScroll(pointer_); });
    pointer_.scrollDelta = {};
}

void EventSystem::Click(Vector2 p) {
    PointerDown(p);
    PointerUp(p);
}

bool EventSystem::ClickObject(const GameObject& go) {
    auto* rt = go.getComponent<RectTransform>();
    if (!rt) return false;
    Rect r = rt->screenRect();
    Click({r.x + r.width / 2, r.y + r.height / 2});
    return true;
}

void EventSystem::Drag(Vector2 from, Vector2 to, int steps) {
    PointerDown(from);
    // Zero or negative steps count as one. From (0, 0) to (100, 0) in 4 steps, x goes 25, 50, 75,
    // 100; PointerUp then moves to the end once more, so a running drag gets one further OnDrag.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        PointerMove(from + (to - from) * t);
    }
    PointerUp(to);
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) {
        EngineLog::instance().error("EventSystem: the selection changed again while it was being changed");
        return;
    }
    GameObject* old = selected_.get();
    if (old == go) return;
    // Clears the flag on every way out, an exception from a handler included; otherwise all later
    // selection changes would be refused.
    struct Selecting {
        bool& flag;
        explicit Selecting(bool& f) : flag(f) { flag = true; }
        ~Selecting() { flag = false; }
    } guard(selecting_);
    BaseEventData data;
    if (old) ExecuteEvents::Execute<IDeselectHandler>(old, [&](IDeselectHandler& h) { h.OnDeselect(data); });
    // Set between the two events: deselect handlers still see the old selection, select handlers
    // the new one.
    selected_ = go;
    if (go) ExecuteEvents::Execute<ISelectHandler>(go, [&](ISelectHandler& h) { h.OnSelect(data); });
}

// With nothing selected, or the selected object inactive, Execute calls no one and the text is
// dropped; the other key events below behave alike.
void EventSystem::TypeText(std::string_view utf8) {
    ExecuteEvents::Execute<ITextInputHandler>(selected_.get(),
                                              [&](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::Submit() {
    BaseEventData d;
    ExecuteEvents::Execute<ISubmitHandler>(selected_.get(), [&](ISubmitHandler& h) { h.OnSubmit(d); });
}

void EventSystem::Cancel() {
    BaseEventData d;
    ExecuteEvents::Execute<ICancelHandler>(selected_.get(), [&](ICancelHandler& h) { h.OnCancel(d); });
}

void EventSystem::Move(MoveDirection dir) {
    AxisEventData d;
    d.moveDir = dir;
    // Indexed by MoveDirection, so the order must match the enum: Up is 1 and gives (0, 1). None
    // gives a zero vector and is still sent.
    static constexpr Vector2 kDirs[] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {0, 0}};
    d.moveVector = kDirs[static_cast<int>(dir)];
    ExecuteEvents::Execute<IMoveHandler>(selected_.get(), [&](IMoveHandler& h) { h.OnMove(d); });
}

void EventSystem::UpdateSelected() {
    BaseEventData d;
    ExecuteEvents::Execute<IUpdateSelectedHandler>(selected_.get(),
                                                   [&](IUpdateSelectedHandler& h) { h.OnUpdateSelected(d); });
}

} // namespace zq
