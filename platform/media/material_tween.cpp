#include "platform/media/material_tween.h"

#include "platform/render/material.h"

#include <optional>

namespace zq {

namespace {
float lerp(float a, float b, float f) { return a + (b - a) * f; }
} // namespace

TweenPtr MaterialTween::DOColor(const std::shared_ptr<Material>& material, std::string property, Color to,
                                float duration) {
    std::weak_ptr<Material> target = material;
    auto from = std::make_shared<std::optional<Color>>();
    auto t = std::make_shared<Tween>(duration, [target, property = std::move(property), from, to](float f) {
        auto m = target.lock();
        if (!m) return;
        if (!*from) *from = m->GetColor(property);
        const Color& a = **from;
        m->SetColor(property, Color{lerp(a.r, to.r, f), lerp(a.g, to.g, f), lerp(a.b, to.b, f), lerp(a.a, to.a, f)});
    });
    t->SetTarget(material.get());
    return t;
}

TweenPtr MaterialTween::DOFloat(const std::shared_ptr<Material>& material, std::string property, float to,
                                float duration) {
    std::weak_ptr<Material> target = material;
    auto from = std::make_shared<std::optional<float>>();
    auto t = std::make_shared<Tween>(duration, [target, property = std::move(property), from, to](float f) {
        auto m = target.lock();
        if (!m) return;
        if (!*from) *from = m->GetFloat(property);
        m->SetFloat(property, lerp(**from, to, f));
    });
    t->SetTarget(material.get());
    return t;
}

} // namespace zq
