/*
 * Builds tweens that move a material's named colour or float from its present value to a given
 * one. DOColor and DOFloat differ only in the getter and setter they pass to propertyTween, whose
 * callback does the reading, blending and writing on each sample.
 */
#include "platform/media/material_tween.h"

#include "platform/render/material.h"

#include <optional>

namespace zq {

namespace {

// Nothing clamps f, so a value outside 0 to 1 extrapolates beyond a or b.
float lerp(float a, float b, float f) { return a + (b - a) * f; }
Color lerp(const Color& a, const Color& b, float f) {
    return Color{lerp(a.r, b.r, f), lerp(a.g, b.g, f), lerp(a.b, b.b, f), lerp(a.a, b.a, f)};
}

// A tween of one property read by get and written by set, from its value
// when the tween first samples.
template <class T, class Get, class Set>
TweenPtr propertyTween(const std::shared_ptr<Material>& material, std::string property, T to, float duration, Get get,
                       Set set) {
    std::weak_ptr<Material> target = material;
    // The callback's captures are const, so the start value sits behind a shared pointer that the
    // first sample can fill. With 0.2 found then and a target of 1, f = 0.5 writes 0.6.
    auto from = std::make_shared<std::optional<T>>();
    auto t = std::make_shared<Tween>(duration, [target, property = std::move(property), from, to, get, set](float f) {
        auto m = target.lock();
        if (!m) return;
        if (!*from) *from = get(*m, property);
        set(*m, property, lerp(**from, to, f));
    });
    t->SetTarget(material.get());
    return t;
}

} // namespace

TweenPtr MaterialTween::DOColor(const std::shared_ptr<Material>& material, std::string property, Color to,
                                float duration) {
    return propertyTween(
        material, std::move(property), to, duration,
        [](const Material& m, const std::string& p) { return m.GetColor(p); },
        [](Material& m, const std::string& p, Color c) { m.SetColor(p, c); });
}

TweenPtr MaterialTween::DOFloat(const std::shared_ptr<Material>& material, std::string property, float to,
                                float duration) {
    return propertyTween(
        material, std::move(property), to, duration,
        [](const Material& m, const std::string& p) { return m.GetFloat(p); },
        [](Material& m, const std::string& p, float v) { m.SetFloat(p, v); });
}

} // namespace zq
