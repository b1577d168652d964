/*
 * Fills UI components from JSON template entries. Registration ties each component name to a
 * reader that obtains the component on the node and reads the entry's keys over the values it
 * already holds. Plain values are stored while the entry is read, whereas references to nodes and
 * assets go through TemplateLinks and are filled in later. A value that shows through such
 * references is queued behind them, so components must stay at the same address until linking is
 * done. Malformed input is reported by throwing Bad.
 */
#include "platform/ui/templates/ui_component_readers.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rich_input_field.h"
#include "platform/ui/rich_text.h"
#include "platform/render/rich_text_sprite_asset.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/content/template_fields.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// Shared by the Image, RawImage and Text readers, which pass their own component as a Graphic.
// RichText reaches it through readText.
void readGraphic(const json& e, Graphic& g) {
    readColor(e, "color", g.color);
    readBool(e, "raycastTarget", g.raycastTarget);
}

// Values whose setting shows through referenced nodes (a slider's fill, an
// input field's text) are set once the references are resolved.
void afterLinks(TemplateLinks& links, std::function<void()> fn) {
    // The node handed to the callback is ignored; the link serves only as a hook that runs fn at
    // linking time. Callers queue this after their own readRef calls, and that order should be
    // kept when adding a reference. Whatever fn captures by reference must still exist when the
    // links run.
    links.node("", "", [fn = std::move(fn)](GameObject&) { fn(); });
}

// Common part of Button, Toggle, Slider, Scrollbar, Dropdown and the input fields. It runs first
// in each of their readers, before the component's own keys. The interactable flag is read at
// once, while the target graphic is handed to links.
void readSelectable(const json& e, Selectable& s, TemplateLinks& links) {
    readBool(e, "interactable", s.interactable);
    readRef(e, "targetGraphic", s.targetGraphic, links, "graphic");
}

// "onClick": [{"target": <node path>, "method": <name>}, ...], in call order.
void readButtonCalls(const json& e, Button& b, TemplateLinks& links) {
    // An entry without the key keeps the calls the button already has. An empty list gets past
    // this point and clears them.
    auto* v = field(e, "onClick");
    if (!v) return;
    if (!v->is_array()) throw Bad("onClick is not a list of calls");
    // The list gets its full size before the loop because readRef is handed a reference to each
    // element's target. Growing it call by call could move the elements and leave those references
    // dangling.
    b.onClickCalls.assign(v->size(), Button::StoredCall{});
    for (std::size_t i = 0; i < v->size(); ++i) {
        const json& call = (*v)[i];
        // An entry that is not an object yields a null method here, so it falls into the same
        // error as a missing, non-string or empty method name.
        const json* method = call.is_object() ? field(call, "method") : nullptr;
        if (!method || !method->is_string() || method->get<std::string>().empty())
            throw Bad("an onClick call has no method name");
        b.onClickCalls[i].method = method->get<std::string>();
        // The method is stored before this check so that the message can name the call that lacks
        // a target.
        if (!field(call, "target")) throw Bad("onClick call " + b.onClickCalls[i].method + " has no target");
        readRef(call, "target", b.onClickCalls[i].target, links, "node");
    }
}

void readLayoutGroup(const json& e, LayoutGroup& g) {
    if (auto* v = field(e, "padding")) {
        // The order here is left, right, top, bottom, so [1, 2, 3, 4] gives left 1, right 2, top 3
        // and bottom 4. RectMask2D uses another order for its key of the same name, so the two
        // blocks cannot be merged as they stand.
        if (!v->is_array() || v->size() != 4) throw Bad("padding is not [left, right, top, bottom]");
        g.paddingLeft = number((*v)[0], "padding");
        g.paddingRight = number((*v)[1], "padding");
        g.paddingTop = number((*v)[2], "padding");
        g.paddingBottom = number((*v)[3], "padding");
    }
    // The axis decides the shape of "spacing": a grid reads a pair of numbers into gridSpacing,
    // the other axes read a single number into spacing. The caller must therefore have set the
    // axis first, which layoutGroup does.
    if (g.axis == LayoutAxis::Grid) {
        readVector2(e, "spacing", g.gridSpacing);
        readVector2(e, "cellSize", g.cellSize);
    } else {
        readFloat(e, "spacing", g.spacing);
    }
    readBool(e, "childControlWidth", g.childControlWidth);
    readBool(e, "childControlHeight", g.childControlHeight);
    readBool(e, "childForceExpandWidth", g.childForceExpandWidth);
    readBool(e, "childForceExpandHeight", g.childForceExpandHeight);
}

// A layout group's axis is its type; a node keeps one group, so a second
// entry of another axis is refused rather than quietly turning it.
LayoutGroup& layoutGroup(GameObject& go, LayoutAxis axis) {
    // A group with the same axis is reused, so a second entry of that type updates it instead of
    // adding another component.
    if (auto* g = go.getComponent<LayoutGroup>()) {
        if (g->axis != axis) throw Bad("the node already has a layout group of another axis");
        return *g;
    }
    auto& g = go.addComponent<LayoutGroup>();
    g.axis = axis;
    return g;
}

// Takes no TemplateLinks because every key is a plain value; the font is stored as a string.
// RichText reads these same keys first and then adds its own.
void readText(const json& e, Text& t) {
    readGraphic(e, t);
    readString(e, "text", t.text);
    readFloat(e, "fontSize", t.fontSize);
    readFloat(e, "lineSpacing", t.lineSpacing);
    readBool(e, "supportRichText", t.supportRichText);
    readString(e, "font", t.font);
    readEnumFrom(e, "alignment", t.alignment, kTextAnchorNames);
    readEnum(e, "horizontalOverflow", t.horizontalOverflow,
             {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    readEnum(e, "verticalOverflow", t.verticalOverflow,
             {{"Truncate", VerticalWrapMode::Truncate}, {"Overflow", VerticalWrapMode::Overflow}});
    readBool(e, "resizeTextForBestFit", t.resizeTextForBestFit);
    readInt(e, "resizeTextMinSize", t.resizeTextMinSize);
    readInt(e, "resizeTextMaxSize", t.resizeTextMaxSize);
}

// Serves both InputField and RichInputField, the latter being passed as an InputField.
void readInputField(const json& e, InputField& f, TemplateLinks& l) {
    readSelectable(e, f, l);
    readEnum(e, "characterValidation", f.characterValidation,
             {{"None", CharacterValidation::None},
              {"Integer", CharacterValidation::Integer},
              {"Decimal", CharacterValidation::Decimal},
              {"Alphanumeric", CharacterValidation::Alphanumeric},
              {"Name", CharacterValidation::Name},
              {"EmailAddress", CharacterValidation::EmailAddress}});
    readInt(e, "characterLimit", f.characterLimit);
    // Zero is accepted. The test looks at the field rather than the JSON, so it also covers a
    // limit the component already held.
    if (f.characterLimit < 0) throw Bad("characterLimit is negative");
    readBool(e, "multiLine", f.multiLine);
    readBool(e, "readOnly", f.readOnly);
    readRef(e, "textComponent", f.textComponent, l, "Text");
    readRef(e, "placeholder", f.placeholder, l, "graphic");
    // Starts from the current text, so an entry without "text" sets the same text again after
    // linking. That lets setText run once textComponent and placeholder have been resolved. The
    // lambda copies the string because this local is gone by then, but holds the field itself by
    // reference.
    std::string text = f.text();
    readString(e, "text", text);
    afterLinks(l, [&f, text] { f.setText(text); });
}

void readImage(const json& e, Image& i, TemplateLinks& l) {
    readGraphic(e, i);
    // Three outcomes: a missing key leaves the sprite alone, an explicit null clears it at once,
    // and a string requests the asset at that address and stores it when the callback runs. Any
    // other JSON type is refused. The callback holds the image by reference, so the image must
    // outlive the link.
    if (auto* v = field(e, "sprite")) {
        if (v->is_null()) i.sprite.reset();
        else if (!v->is_string()) throw Bad("sprite is not a content address");
        else
            l.asset(
                "sprite", v->get<std::string>(), AssetKind::Sprite,
                [&i](std::shared_ptr<Asset> a) { i.sprite = kindAs<Sprite>(std::move(a)); });
    }
    readEnum(e, "imageType", i.type,
             {{"Simple", ImageType::Simple},
              {"Sliced", ImageType::Sliced},
              {"Tiled", ImageType::Tiled},
              {"Filled", ImageType::Filled}});
    readEnum(e, "fillMethod", i.fillMethod,
             {{"Horizontal", FillMethod::Horizontal},
              {"Vertical", FillMethod::Vertical},
              {"Radial90", FillMethod::Radial90},
              {"Radial180", FillMethod::Radial180},
              {"Radial360", FillMethod::Radial360}});
    readFloat(e, "fillAmount", i.fillAmount);
    readInt(e, "fillOrigin", i.fillOrigin);
    readBool(e, "fillCenter", i.fillCenter);
    readBool(e, "preserveAspect", i.preserveAspect);
}

void readRichText(const json& e, RichText& t, TemplateLinks& l) {
    readText(e, t);
    // As with an image's sprite, the asset arrives through a callback that writes into the
    // component, so t must still be alive at that time.
    readAsset(e, "spriteAsset", AssetKind::RichTextSpriteAsset, l, [&t](std::shared_ptr<Asset> a) {
        t.spriteAsset = kindAs<RichTextSpriteAsset>(std::move(a));
    });
    // The outline is reached through a getter and a setter, so it is read into a local first. The
    // key test keeps the setters from being called for entries that say nothing about the outline.
    if (field(e, "outlineColor")) {
        Color c = t.outlineColor();
        readColor(e, "outlineColor", c);
        t.setOutlineColor(c);
    }
    if (field(e, "outlineWidth")) {
        float w = t.outlineWidth();
        readFloat(e, "outlineWidth", w);
        t.setOutlineWidth(w);
    }
    readEnum(e, "overflowMode", t.overflowMode,
             {{"Overflow", RichText::OverflowModes::Overflow},
              {"Ellipsis", RichText::OverflowModes::Ellipsis},
              {"Masking", RichText::OverflowModes::Masking},
              {"Truncate", RichText::OverflowModes::Truncate}});
    readBool(e, "autoSizeTextContainer", t.autoSizeTextContainer);
}

// The scroll settings are stored now, while content, viewport and both scrollbars are references
// that may name nodes elsewhere in the template. They must not be used here, since they are filled
// in at linking time.
void readScrollRect(const json& e, ScrollRect& s, TemplateLinks& l) {
    readBool(e, "horizontal", s.horizontal);
    readBool(e, "vertical", s.vertical);
    readEnum(e, "movementType", s.movementType,
             {{"Unrestricted", MovementType::Unrestricted},
              {"Elastic", MovementType::Elastic},
              {"Clamped", MovementType::Clamped}});
    readFloat(e, "scrollSensitivity", s.scrollSensitivity);
    readRef(e, "content", s.content, l, "RectTransform");
    readRef(e, "viewport", s.viewport, l, "RectTransform");
    readRef(e, "horizontalScrollbar", s.horizontalScrollbar, l, "Scrollbar");
    readRef(e, "verticalScrollbar", s.verticalScrollbar, l, "Scrollbar");
}

} // namespace

// Two kinds of reader are registered. Components holding references to nodes or assets use a
// three-argument lambda wrapped in Linking, which gives them the TemplateLinks; the rest use a
// plain two-argument lambda. A component that gains its first reference has to move to the Linking
// form.
void UiComponentReaders::registerAll(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    readers.add("RectTransform", [](GameObject& go, const json& e) {
        auto& rt = ensure<RectTransform>(go);
        // Reads one Vector2 property through its getter and setter. The value is seeded from the
        // getter, so a key that leaves it untouched writes the same value back. Inside this reader
        // the lambda hides the field() lookup used elsewhere.
        auto field = [&](const char* key, Vector2 (RectTransform::*get)() const,
                         void (RectTransform::*set)(Vector2)) {
            Vector2 v = (rt.*get)();
            readVector2(e, key, v);
            (rt.*set)(v);
        };
        field("anchorMin", &RectTransform::anchorMin, &RectTransform::setAnchorMin);
        field("anchorMax", &RectTransform::anchorMax, &RectTransform::setAnchorMax);
        field("pivot", &RectTransform::pivot, &RectTransform::setPivot);
        field("sizeDelta", &RectTransform::sizeDelta, &RectTransform::setSizeDelta);
        field("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::setAnchoredPosition);
    });
    readers.add("Canvas", [](GameObject& go, const json& e) {
        auto& c = ensure<Canvas>(go);
        readEnum(e, "renderMode", c.renderMode,
                 {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                  {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                  {"WorldSpace", RenderMode::WorldSpace}});
        readFloat(e, "planeDistance", c.planeDistance);
        readInt(e, "sortingOrder", c.sortingOrder);
        readBool(e, "overrideSorting", c.overrideSorting);
        readInt(e, "additionalShaderChannels", c.additionalShaderChannels);
    });
    readers.add("CanvasScaler", [](GameObject& go, const json& e) {
        auto& s = ensure<CanvasScaler>(go);
        readEnum(e, "uiScaleMode", s.uiScaleMode,
                 {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
        readEnum(e, "screenMatchMode", s.screenMatchMode,
                 {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
                  {"Expand", ScreenMatchMode::Expand},
                  {"Shrink", ScreenMatchMode::Shrink}});
        readVector2(e, "referenceResolution", s.referenceResolution);
        readFloat(e, "matchWidthOrHeight", s.matchWidthOrHeight);
    });
    readers.add("CanvasGroup", [](GameObject& go, const json& e) {
        auto& g = ensure<CanvasGroup>(go);
        readFloat(e, "alpha", g.alpha);
        readBool(e, "interactable", g.interactable);
        readBool(e, "blocksRaycasts", g.blocksRaycasts);
        readBool(e, "ignoreParentGroups", g.ignoreParentGroups);
    });
    readers.add("Image", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    readImage(e, ensure<Image>(go), l);
                }));
    readers.add("RawImage", [](GameObject& go, const json& e) {
        auto& r = ensure<RawImage>(go);
        readGraphic(e, r);
        readString(e, "texture", r.textureName);
        readVector2(e, "textureSize", r.textureSize);
        // All four numbers are required, in the order x, y, w, h: [0.5, 0, 0.5, 1] means x 0.5, y
        // 0, width 0.5 and height 1. Without the key the current rectangle stays.
        if (auto* v = field(e, "uvRect")) {
            if (!v->is_array() || v->size() != 4) throw Bad("uvRect is not [x, y, w, h]");
            r.uvRect = {number((*v)[0], "uvRect"), number((*v)[1], "uvRect"), number((*v)[2], "uvRect"),
                        number((*v)[3], "uvRect")};
        }
    });
    readers.add("Text", [](GameObject& go, const json& e) { readText(e, ensure<Text>(go)); });
    readers.add("RichText", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    readRichText(e, ensure<RichText>(go), l);
                }));
    readers.add("Button", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& b = ensure<Button>(go);
                    readSelectable(e, b, l);
                    readButtonCalls(e, b, l);
                }));
    readers.add("Toggle", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& t = ensure<Toggle>(go);
                    readSelectable(e, t, l);
                    // The state goes through a local because isOn is a getter with a separate
                    // setter. It is applied right away, before this entry's group reference is
                    // read, and not queued with afterLinks as a slider's value is.
                    bool on = t.isOn();
                    readBool(e, "isOn", on);
                    t.setIsOn(on, false);
                    readRef(e, "group", t.group, l, "toggle group");
                }));
    readers.add("ToggleGroup", [](GameObject& go, const json& e) {
        readBool(e, "allowSwitchOff", ensure<ToggleGroup>(go).allowSwitchOff);
    });
    readers.add("Slider", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& s = ensure<Slider>(go);
                    readSelectable(e, s, l);
                    readFloat(e, "minValue", s.minValue);
                    readFloat(e, "maxValue", s.maxValue);
                    readBool(e, "wholeNumbers", s.wholeNumbers);
                    readEnum(e, "direction", s.direction,
                             {{"LeftToRight", SliderDirection::LeftToRight},
                              {"RightToLeft", SliderDirection::RightToLeft},
                              {"BottomToTop", SliderDirection::BottomToTop},
                              {"TopToBottom", SliderDirection::TopToBottom}});
                    readRef(e, "fillRect", s.fillRect, l, "RectTransform");
                    readRef(e, "handleRect", s.handleRect, l, "RectTransform");
                    // The number is converted now, but setValue waits until fillRect and
                    // handleRect are resolved. By then the range, wholeNumbers and direction from
                    // this entry are in place too. The captured v is the converted number, not the
                    // JSON pointer of the same name, so the callback does not depend on the JSON
                    // still existing. Without the key, nothing is queued.
                    if (auto* v = field(e, "value"))
                        afterLinks(l, [&s, v = number(*v, "value")] { s.setValue(v, false); });
                }));
    readers.add("Scrollbar", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& s = ensure<Scrollbar>(go);
                    readSelectable(e, s, l);
                    readEnum(e, "direction", s.direction,
                             {{"LeftToRight", ScrollbarDirection::LeftToRight},
                              {"RightToLeft", ScrollbarDirection::RightToLeft},
                              {"BottomToTop", ScrollbarDirection::BottomToTop},
                              {"TopToBottom", ScrollbarDirection::TopToBottom}});
                    readFloat(e, "size", s.size);
                    // Both ends are allowed: 0 and 1 pass, 1.2 is refused. The check runs even
                    // when the entry has no "size".
                    if (s.size < 0 || s.size > 1) throw Bad("size is not between 0 and 1");
                    readInt(e, "numberOfSteps", s.numberOfSteps);
                    if (s.numberOfSteps < 0) throw Bad("numberOfSteps is negative");
                    // Set directly rather than after linking, since the scrollbar's only reference
                    // here is its target graphic. It comes after size and numberOfSteps, so
                    // setValue runs with this entry's settings already stored.
                    float v = s.value();
                    readFloat(e, "value", v);
                    s.setValue(v, false);
                }));
    readers.add("ScrollRect", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    readScrollRect(e, ensure<ScrollRect>(go), l);
                }));
    readers.add("InputField", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    readInputField(e, ensure<InputField>(go), l);
                }));
    readers.add("RichInputField", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    readInputField(e, ensure<RichInputField>(go), l);
                }));
    readers.add("Dropdown", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& d = ensure<Dropdown>(go);
                    readSelectable(e, d, l);
                    if (auto* v = field(e, "options")) {
                        if (!v->is_array()) throw Bad("options is not a list of texts");
                        // The texts are collected in a local list and moved in at the end. The new
                        // list replaces the old options instead of extending them, and a bad
                        // element throws before the old ones are touched.
                        std::vector<std::string> options;
                        for (auto& o : *v) {
                            if (!o.is_string()) throw Bad("options is not a list of texts");
                            options.push_back(o.get<std::string>());
                        }
                        d.options = std::move(options);
                    }
                    int value = d.value();
                    readInt(e, "value", value);
                    // Index 0 is accepted even with no options, so an empty dropdown is valid.
                    // With three options 0 to 2 pass and 3 throws; with none, 1 throws. The
                    // options must be read before this test. It also applies to a value kept from
                    // before: an old index of 4 is refused if the entry brings only three options.
                    if (value < 0 || (value > 0 && value >= static_cast<int>(d.options.size())))
                        throw Bad("value is not the index of an option");
                    readRef(e, "template", d.listTemplate, l, "RectTransform");
                    readRef(e, "captionText", d.captionText, l, "Text");
                    readRef(e, "itemText", d.itemText, l, "Text");
                    // Waits for captionText and itemText to be resolved. The refresh comes after
                    // setValue so that it works from the new index. The index is captured by copy
                    // because the local ends with this reader.
                    afterLinks(l, [&d, value] {
                        d.setValue(value, false);
                        d.RefreshShownValue();
                    });
                }));
    const std::pair<const char*, LayoutAxis> layouts[] = {{"HorizontalLayoutGroup", LayoutAxis::Horizontal},
                                                          {"VerticalLayoutGroup", LayoutAxis::Vertical},
                                                          {"GridLayoutGroup", LayoutAxis::Grid}};
    // One reader serves all three names and differs only in the axis. The axis is captured by copy
    // because the layouts array is gone once registerAll returns, while the readers are called
    // later.
    for (const auto& layout : layouts)
        readers.add(layout.first, [axis = layout.second](GameObject& go, const json& e) {
            readLayoutGroup(e, layoutGroup(go, axis));
        });
    readers.add("Mask", [](GameObject& go, const json& e) {
        readBool(e, "showMaskGraphic", ensure<Mask>(go).showMaskGraphic);
    });
    readers.add("RectMask2D", [](GameObject& go, const json& e) {
        auto& m = ensure<RectMask2D>(go);
        if (auto* v = field(e, "padding")) {
            // The order is left, bottom, right, top, unlike the layout groups' padding: [1, 2, 3,
            // 4] means left 1, bottom 2, right 3, top 4.
            if (!v->is_array() || v->size() != 4) throw Bad("padding is not [left, bottom, right, top]");
            float p[4];
            // The numbers are gathered in p and assigned together, so a bad element throws with
            // the old padding intact. Finiteness is tested on the converted float, since a number
            // that fits a double can be out of range for a float.
            for (std::size_t k = 0; k < 4; ++k) {
                if (!(*v)[k].is_number()) throw Bad("padding is not numbers");
                p[k] = (*v)[k].get<float>();
                if (!std::isfinite(p[k])) throw Bad("padding is not finite");
            }
            m.padding = {p[0], p[1], p[2], p[3]};
        }
    });
    // The entry's contents are not read; its presence is enough to give the node the component.
    readers.add("GraphicRaycaster", [](GameObject& go, const json&) { ensure<GraphicRaycaster>(go); });
    readers.add("EventSystem", [](GameObject& go, const json& e) {
        auto& es = ensure<EventSystem>(go);
        readFloat(e, "pixelDragThreshold", es.pixelDragThreshold);
        // Zero is a valid threshold; only negative values are refused.
        if (es.pixelDragThreshold < 0) throw Bad("pixelDragThreshold is below 0");
    });
}

// These members expose the file-local readers to other code. They take a component the caller
// already has, so they neither look one up nor add one to a node. Those that take TemplateLinks
// still leave work queued there, and the component is not complete until those links have run.
void UiComponentReaders::readGraphicFields(const json& e, Graphic& g) { readGraphic(e, g); }
void UiComponentReaders::readImageFields(const json& e, Image& i, TemplateLinks& l) { readImage(e, i, l); }
void UiComponentReaders::readTextFields(const json& e, Text& t) { readText(e, t); }
void UiComponentReaders::readRichTextFields(const json& e, RichText& t, TemplateLinks& l) { readRichText(e, t, l); }
void UiComponentReaders::readScrollRectFields(const json& e, ScrollRect& s, TemplateLinks& l) {
    readScrollRect(e, s, l);
}
void UiComponentReaders::readInputFieldFields(const json& e, InputField& f, TemplateLinks& l) {
    readInputField(e, f, l);
}

void registerUikitContent(content::TemplateComponentReaders& readers) {
    UiComponentReaders::registerAll(readers);
}

} // namespace zq
