#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/event_data.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace zq {

class Canvas;
class GameObject;
class Graphic;

// The UI's input: the one live event system receives the pointer and keys
// that tests and scripts drive (there is no device), raycasts the canvases
// of the loaded scenes and sends the events.
//
// Raycasts: every graphic that accepts the point (Graphic::Raycast) on an
// active canvas, ordered by the sorting order of its canvas, highest first,
// then by drawing order, the last drawn first (a later sibling, or a child,
// over an earlier one). Only the first result receives the press.
class EventSystem : public Component {
public:
    const char* typeName() const override { return "EventSystem"; }
    void awake() override;
    void onDestroy() override;

    // The live event system, or null.
    static EventSystem* current();

    float pixelDragThreshold = 10;

    std::vector<RaycastResult> RaycastAll(Vector2 screenPoint) const;

    // Pointer input (one pointer). Move sends enter and exit, and drags once
    // the pointer has moved beyond the threshold since the press.
    void PointerMove(Vector2 p);
    void PointerDown(Vector2 p);
    void PointerUp(Vector2 p);
    void Scroll(Vector2 p, Vector2 delta);
    // A press and release at one point.
    void Click(Vector2 p);
    // A click at the centre of the object's rectangle, raycast like any
    // click (whatever lies over that point takes it); false when the object
    // has no RectTransform.
    bool ClickObject(const GameObject& go);
    // A press at from, `steps` moves along the line to to, and a release there.
    void Drag(Vector2 from, Vector2 to, int steps = 4);

    // Keys for the selected object.
    void TypeText(std::string_view utf8);
    void Submit();
    void Cancel();
    void Move(MoveDirection dir);
    // Sends the selected object its per-frame update-selected event.
    void UpdateSelected();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    // A change made while one is under way (from a select or deselect
    // handler) is refused with a log line.
    void SetSelectedGameObject(GameObject* go);
    // True while SetSelectedGameObject sends its deselect and select events.
    bool alreadySelecting() const { return selecting_; }

    bool IsPointerOverGameObject() const { return !RaycastAll(pointer_.position).empty(); }
    const PointerEventData& pointer() const { return pointer_; }

private:
    // The graphics of the loaded scenes in drawing order with their screen
    // rectangles, so that a ray tests a packed list of rectangles and looks
    // closer only at the graphics it falls in, instead of walking every
    // component of every object. The list is made again when the engine's
    // structure version moves (a graphic added, destroyed or moved; see
    // Engine::structureVersion), the rectangles when its layout version
    // moves, the screen's size or a canvas's scale or mode changes. Inactive
    // graphics are listed too: a ray checks each hit's state. A copy starts
    // empty.
    struct CanvasState {
        const Canvas* canvas;
        float scaleFactor;
        int renderMode;
        bool operator==(const CanvasState&) const = default;
    };
    struct Candidates {
        Candidates() = default;
        Candidates(const Candidates&) {}
        Candidates& operator=(const Candidates&) { return *this; }
        std::vector<zq::Graphic*> graphics;
        // Beside graphics: their screen rectangles (empty where a graphic has none).
        std::vector<Rect> rects;
        // The screen cut into kCells x kCells cells; cell k lists, in drawing
        // order, the graphics whose rectangles reach into it:
        // cellGraphics[cellStart[k] .. cellStart[k + 1]). A ray looks only at
        // its cell's; a point off the screen looks at them all.
        static constexpr int kCells = 16;
        std::vector<std::uint32_t> cellStart;
        std::vector<std::uint32_t> cellGraphics;
        std::vector<CanvasState> canvases;
        std::uint64_t structure = 0;
        std::uint64_t layout = 0;
        Vector2 screen{-1, -1};
    };
    const Candidates& candidates() const;

    void processEnterExit(GameObject* newEnter);
    mutable Candidates candidates_;
    PointerEventData pointer_;
    bool pressed_ = false;
    bool selecting_ = false;
    Ref<GameObject> selected_;
};

} // namespace zq
