#include "platform/ui/templates/ui_component_readers.h"

#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <initializer_list>
#include <stdexcept>
#include <utility>

namespace zq {

using nlohmann::json;

namespace {

struct Bad : std::runtime_error {
    using std::runtime_error::runtime_error;
};

const json* field(const json& e, const char* key) {
    auto it = e.find(key);
    return it == e.end() ? nullptr : &*it;
}

float number(const json& v, const char* key) {
    if (!v.is_number()) throw Bad(std::string(key) + " is not a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) throw Bad(std::string(key) + " is not finite");
    return static_cast<float>(d);
}

void readFloat(const json& e, const char* key, float& out) {
    if (auto* v = field(e, key)) out = number(*v, key);
}

void readBool(const json& e, const char* key, bool& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_boolean()) throw Bad(std::string(key) + " is not true or false");
        out = v->get<bool>();
    }
}

void readInt(const json& e, const char* key, int& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_number_integer()) throw Bad(std::string(key) + " is not a whole number");
        auto i = v->get<long long>();
        if (i < INT32_MIN || i > INT32_MAX) throw Bad(std::string(key) + " is out of range");
        out = static_cast<int>(i);
    }
}

void readString(const json& e, const char* key, std::string& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_string()) throw Bad(std::string(key) + " is not a text");
        out = v->get<std::string>();
    }
}

void readVector2(const json& e, const char* key, Vector2& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_array() || v->size() != 2) throw Bad(std::string(key) + " is not [x, y]");
        out = {number((*v)[0], key), number((*v)[1], key)};
    }
}

void readColor(const json& e, const char* key, Color& out) {
    if (auto* v = field(e, key)) {
        if (!v->is_array() || (v->size() != 3 && v->size() != 4))
            throw Bad(std::string(key) + " is not [r, g, b, a]");
        out = {number((*v)[0], key), number((*v)[1], key), number((*v)[2], key),
               v->size() == 4 ? number((*v)[3], key) : 1.0f};
    }
}

template <class E>
void readEnum(const json& e, const char* key, E& out,
              std::initializer_list<std::pair<const char*, E>> names) {
    auto* v = field(e, key);
    if (!v) return;
    if (v->is_string()) {
        for (auto& [n, value] : names)
            if (*v == n) {
                out = value;
                return;
            }
        throw Bad(std::string(key) + " has no value " + v->get<std::string>());
    }
    if (v->is_number_integer()) {
        auto i = v->get<long long>();
        for (auto& [n, value] : names)
            if (static_cast<long long>(value) == i) {
                out = value;
                return;
            }
    }
    throw Bad(std::string(key) + " is not one of its names");
}

// One component of each type per object: a second entry fills the first.
template <class T>
T& ensure(GameObject& go) {
    if (auto* c = go.getComponent<T>()) return *c;
    return go.addComponent<T>();
}

void readGraphic(const json& e, Graphic& g) {
    readColor(e, "color", g.color);
    readBool(e, "raycastTarget", g.raycastTarget);
}

void readSelectable(const json& e, Selectable& s) {
    // No target graphic: a reference made here would follow copies back to the template's own graphic.
    readBool(e, "interactable", s.interactable);
}

} // namespace

void UiComponentReaders::registerAll(content::TemplateComponentReaders& readers) {
    readers.add("RectTransform", [](GameObject& go, const json& e) {
        auto& rt = ensure<RectTransform>(go);
        readVector2(e, "anchorMin", rt.anchorMin);
        readVector2(e, "anchorMax", rt.anchorMax);
        readVector2(e, "pivot", rt.pivot);
        readVector2(e, "sizeDelta", rt.sizeDelta);
        readVector2(e, "anchoredPosition", rt.anchoredPosition);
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
    readers.add("Image", [](GameObject& go, const json& e) {
        auto& i = ensure<Image>(go);
        readGraphic(e, i);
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
    });
    readers.add("RawImage", [](GameObject& go, const json& e) {
        auto& r = ensure<RawImage>(go);
        readGraphic(e, r);
        readString(e, "texture", r.textureName);
        readVector2(e, "textureSize", r.textureSize);
        if (auto* v = field(e, "uvRect")) {
            if (!v->is_array() || v->size() != 4) throw Bad("uvRect is not [x, y, w, h]");
            r.uvRect = {number((*v)[0], "uvRect"), number((*v)[1], "uvRect"), number((*v)[2], "uvRect"),
                        number((*v)[3], "uvRect")};
        }
    });
    readers.add("Text", [](GameObject& go, const json& e) {
        auto& t = ensure<Text>(go);
        readGraphic(e, t);
        readString(e, "text", t.text);
        readFloat(e, "fontSize", t.fontSize);
        readFloat(e, "lineSpacing", t.lineSpacing);
        readBool(e, "supportRichText", t.supportRichText);
        readString(e, "font", t.font);
        readEnum(e, "alignment", t.alignment,
                 {{"UpperLeft", TextAnchor::UpperLeft},
                  {"UpperCenter", TextAnchor::UpperCenter},
                  {"UpperRight", TextAnchor::UpperRight},
                  {"MiddleLeft", TextAnchor::MiddleLeft},
                  {"MiddleCenter", TextAnchor::MiddleCenter},
                  {"MiddleRight", TextAnchor::MiddleRight},
                  {"LowerLeft", TextAnchor::LowerLeft},
                  {"LowerCenter", TextAnchor::LowerCenter},
                  {"LowerRight", TextAnchor::LowerRight}});
        readEnum(e, "horizontalOverflow", t.horizontalOverflow,
                 {{"Wrap", HorizontalWrapMode::Wrap}, {"Overflow", HorizontalWrapMode::Overflow}});
    });
    readers.add("Button", [](GameObject& go, const json& e) { readSelectable(e, ensure<Button>(go)); });
    readers.add("Toggle", [](GameObject& go, const json& e) {
        auto& t = ensure<Toggle>(go);
        readSelectable(e, t);
        bool on = t.isOn();
        readBool(e, "isOn", on);
        t.setIsOn(on, false);
    });
}

} // namespace zq
