/*
 * Holds an optional float passed through unclamped, so an absent opacity stays distinct from 0.
 * Callers test the optional before reading it; 0.5 comes back as 0.5.
 */
#pragma once
#include "core/ombrel/icomponent.h"
#include <optional>
#include <string>
#include <utility>

namespace zq::OmbrelEng {

// An element's opacity. Read-only once made.
class AlphaComponent final : public IComponent {
public:
    static constexpr const char* TypeString = "alpha";
    explicit AlphaComponent(std::optional<float> alpha) : alpha_(std::move(alpha)) {}
    const std::optional<float>& Alpha() const { return alpha_; }
    const char* typeString() const override { return TypeString; }

private:
    std::optional<float> alpha_;
};

} // namespace zq::OmbrelEng
