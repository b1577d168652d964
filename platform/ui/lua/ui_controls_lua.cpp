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
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/sliced_filled_image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace zq {

void bindUiControls(lua::LuaState& state) {
    using namespace lua;
    // Constructible, so that scripts can raise a listener's events with data of their own.
    ClassBuilder<BaseEventData>(state, "BaseEventData")
        .constructor<>()
        .field("used", &BaseEventData::used)
        .property("selectedObject", [](BaseEventData& e) { return e.selectedObject.get(); });
    ClassBuilder<PointerEventData>(state, "PointerEventData")
        .base<BaseEventData>()
        .constructor<>()
        .field("position", &PointerEventData::position)
        .field("pressPosition", &PointerEventData::pressPosition)
        .field("delta", &PointerEventData::delta)
        .field("scrollDelta", &PointerEventData::scrollDelta)
        .field("clickCount", &PointerEventData::clickCount)
        .field("dragging", &PointerEventData::dragging)
        .property("pointerEnter", [](PointerEventData& e) { return e.pointerEnter.get(); })
        .property("pointerPress", [](PointerEventData& e) { return e.pointerPress.get(); });
    ClassBuilder<AxisEventData>(state, "AxisEventData")
        .base<BaseEventData>()
        .constructor<>()
        .field("moveVector", &AxisEventData::moveVector)
        .property("moveDir", [](AxisEventData& e) { return static_cast<int>(e.moveDir); });

    ClassBuilder<Selectable>(state, "Selectable")
        .base<Component>()
        .property(
            "interactable", [](Selectable& s) { return s.IsInteractable(); },
            [](Selectable& s, bool on) { s.interactable = on; });
    ClassBuilder<Button>(state, "Button").base<Selectable>();
    ClassBuilder<Slider>(state, "Slider")
        .base<Selectable>()
        .property("value", &Slider::value, [](Slider& s, float v) { s.setValue(v); })
        .method("SetValueWithoutNotify", [](Slider& s, float v) { s.setValue(v, false); });
    ClassBuilder<Toggle>(state, "Toggle")
        .base<Selectable>()
        .property("isOn", &Toggle::isOn, [](Toggle& t, bool on) { t.setIsOn(on); });
    ClassBuilder<InputField>(state, "InputField")
        .base<Selectable>()
        .property(
            "text", [](InputField& f) { return f.text(); },
            [](InputField& f, std::string t) { f.setText(std::move(t)); })
        .property("caretPosition", &InputField::caretPosition,
                  [](InputField& f, int c) { f.setCaretPosition(c); })
        .property("isFocused", &InputField::isFocused);
    ClassBuilder<Dropdown>(state, "Dropdown")
        .base<Selectable>()
        .property("value", &Dropdown::value, [](Dropdown& d, int v) { d.setValue(v); })
        .property("optionCount", [](Dropdown& d) { return static_cast<int>(d.options.size()); });
    ClassBuilder<Scrollbar>(state, "Scrollbar")
        .base<Selectable>()
        .property("value", &Scrollbar::value, [](Scrollbar& s, float v) { s.setValue(v); });
    ClassBuilder<ScrollRect>(state, "ScrollRect")
        .base<Component>()
        .property("normalizedPosition", &ScrollRect::normalizedPosition)
        .property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition)
        .property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition);
    ClassBuilder<Text>(state, "Text").base<Component>().field("text", &Text::text);
    ClassBuilder<Image>(state, "Image").base<Component>().field("fillAmount", &Image::fillAmount);
    ClassBuilder<SlicedFilledImage>(state, "SlicedFilledImage").base<Image>().info();
    ClassBuilder<Canvas>(state, "Canvas")
        .base<Component>()
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("planeDistance", &Canvas::planeDistance);
    ClassBuilder<CanvasGroup>(state, "CanvasGroup")
        .base<Component>()
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    ClassBuilder<RectTransform>(state, "RectTransform")
        .base<Component>()
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

} // namespace zq
