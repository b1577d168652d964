/*
 * Describes the UI's controls, graphics, canvases and event data to Lua in one chain of calls per
 * class. Plain data is bound as fields that scripts read and write directly, while values whose
 * change must be acted on go through the C++ setters. Base classes are bound before the classes
 * that name them, and Component has to be there already from the engine's registration.
 */
#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_data.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/lua/uikit_lua_classes.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/sliced_filled_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/vertex_helper.h"

#include <stdexcept>
#include <string>

namespace zq {

void bindUiControls(lua::LuaState& state) {
    using namespace lua;
    // Constructible, so that scripts can raise a listener's events with data of their own.
    ClassBuilder<BaseEventData>(state, "BaseEventData")
        .constructor<>()
        .field<&BaseEventData::used>("used")
        .property("selectedObject", [](BaseEventData& e) { return e.selectedObject.get(); });
    // The objects under the pointer are bound with a getter alone, which turns the stored handle
    // into an object pointer; scripts can read them but not assign them.
    ClassBuilder<PointerEventData>(state, "PointerEventData")
        .base<BaseEventData>()
        .constructor<>()
        .field<&PointerEventData::position>("position")
        .field<&PointerEventData::pressPosition>("pressPosition")
        .field<&PointerEventData::delta>("delta")
        .field<&PointerEventData::scrollDelta>("scrollDelta")
        .field<&PointerEventData::clickCount>("clickCount")
        .field<&PointerEventData::dragging>("dragging")
        .property("pointerEnter", [](PointerEventData& e) { return e.pointerEnter.get(); })
        .property("pointerPress", [](PointerEventData& e) { return e.pointerPress.get(); });
    // The direction reaches scripts as the enum's integer value, and only for reading.
    ClassBuilder<AxisEventData>(state, "AxisEventData")
        .base<BaseEventData>()
        .constructor<>()
        .field<&AxisEventData::moveVector>("moveVector")
        .property("moveDir", [](AxisEventData& e) { return static_cast<int>(e.moveDir); });

    // Reading and writing are not symmetric here: the getter asks IsInteractable(), while the
    // setter writes the control's own flag. What a script reads back is that method's answer, not
    // necessarily the flag it has just set.
    ClassBuilder<Selectable>(state, "Selectable")
        .base<Component>()
        .property(
            "interactable", [](Selectable& s) { return s.IsInteractable(); },
            [](Selectable& s, bool on) { s.interactable = on; });
    ClassBuilder<Button>(state, "Button").base<Selectable>();
    // The two ways to write a value differ in the second argument of setValue(): the property
    // leaves it at its default, SetValueWithoutNotify passes false.
    ClassBuilder<Slider>(state, "Slider")
        .base<Selectable>()
        .property<&Slider::value>("value", [](Slider& s, float v) { s.setValue(v); })
        .method("SetValueWithoutNotify", [](Slider& s, float v) { s.setValue(v, false); });
    ClassBuilder<Toggle>(state, "Toggle")
        .base<Selectable>()
        .property<&Toggle::isOn>("isOn", [](Toggle& t, bool on) { t.setIsOn(on); });
    // The text arrives by value, so it can be moved into the field without a second copy. Focus
    // can be read but not set from here.
    ClassBuilder<InputField>(state, "InputField")
        .base<Selectable>()
        .property(
            "text", [](InputField& f) { return f.text(); },
            [](InputField& f, std::string t) { f.setText(std::move(t)); })
        .property<&InputField::caretPosition>("caretPosition", [](InputField& f, int c) { f.setCaretPosition(c); })
        .property<&InputField::isFocused>("isFocused");
    // The count is taken from the options at each read, so it follows changes to the list.
    ClassBuilder<Dropdown>(state, "Dropdown")
        .base<Selectable>()
        .property<&Dropdown::value>("value", [](Dropdown& d, int v) { d.setValue(v); })
        .property("optionCount", [](Dropdown& d) { return static_cast<int>(d.options.size()); });
    ClassBuilder<Scrollbar>(state, "Scrollbar")
        .base<Selectable>()
        .property<&Scrollbar::value>("value", [](Scrollbar& s, float v) { s.setValue(v); });
    // The scroll positions are bound with their getters alone, so scripts can watch the scrolling
    // but not set it through these properties.
    ClassBuilder<ScrollRect>(state, "ScrollRect")
        .base<Component>()
        .property<&ScrollRect::normalizedPosition>("normalizedPosition")
        .property<&ScrollRect::verticalNormalizedPosition>("verticalNormalizedPosition")
        .property<&ScrollRect::horizontalNormalizedPosition>("horizontalNormalizedPosition");
    // A text or size from the scripts marks the layout, as the toolkit's own setters do.
    ClassBuilder<Text>(state, "Text")
        .base<Component>()
        .property(
            "text", [](Text& t) { return t.text; }, [](Text& t, std::string v) { t.setText(std::move(v)); })
        .property(
            "fontSize", [](Text& t) { return t.fontSize; }, [](Text& t, float v) { t.setFontSize(v); });
    // It adds no members of its own; text and fontSize come from Text, setters included.
    ClassBuilder<RichText>(state, "RichText").base<Text>().info();
    // A mesh under construction, for the scripts' calls of mesh hooks.
    ClassBuilder<VertexHelper>(state, "VertexHelper")
        .constructor<>()
        .property("currentVertCount", [](VertexHelper& v) { return v.currentVertCount(); })
        .property("currentIndexCount", [](VertexHelper& v) { return v.currentIndexCount(); })
        .method("Clear", [](VertexHelper& v) { v.Clear(); })
        .method("AddGlyphQuad", [](VertexHelper& v, float x, float y, float w, float h) {
            // The quad is white, so a mesh effect that multiplies its colour into the vertices
            // leaves just that colour for GetColor to return.
            v.AddGlyphQuad({x, y, w, h}, Color{1, 1, 1, 1});
        })
        .method("GetColor", [](VertexHelper& v, int i) {
            // Vertices count from 0, unlike the entries of a Lua table: with 4 vertices, 0 to 3
            // are valid and 4 throws. The check has to come before the vertex is read.
            if (i < 0 || i >= v.currentVertCount()) throw std::out_of_range("no vertex " + std::to_string(i));
            return toColor(v.vertex(i).color);
        })
        .method("GetPosition", [](VertexHelper& v, int i) {
            // The bounds are those of GetColor; on an empty mesh even index 0 throws.
            if (i < 0 || i >= v.currentVertCount()) throw std::out_of_range("no vertex " + std::to_string(i));
            return v.vertex(i).position;
        });
    ClassBuilder<Image>(state, "Image").base<Component>().field<&Image::fillAmount>("fillAmount");
    ClassBuilder<SlicedFilledImage>(state, "SlicedFilledImage").base<Image>().info();
    ClassBuilder<Canvas>(state, "Canvas")
        .base<Component>()
        .field<&Canvas::sortingOrder>("sortingOrder")
        .field<&Canvas::overrideSorting>("overrideSorting")
        .field<&Canvas::planeDistance>("planeDistance")
        .field<&Canvas::additionalShaderChannels>("additionalShaderChannels");
    // Here interactable is the group's own flag for reading and writing alike, unlike the property
    // of the same name on Selectable.
    ClassBuilder<CanvasGroup>(state, "CanvasGroup")
        .base<Component>()
        .field<&CanvasGroup::alpha>("alpha")
        .field<&CanvasGroup::interactable>("interactable")
        .field<&CanvasGroup::blocksRaycasts>("blocksRaycasts");
    // Both values are written through the setters, which move the engine's layout version; without
    // that, rectangles already worked out would keep their old place. The getters return copies,
    // so a script assigns a whole vector, as in rt.sizeDelta = Vector2(400, 100).
    ClassBuilder<RectTransform>(state, "RectTransform")
        .base<Component>()
        .property<&RectTransform::sizeDelta, &RectTransform::setSizeDelta>("sizeDelta")
        .property<&RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition>("anchoredPosition");
}

} // namespace zq
