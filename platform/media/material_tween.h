#pragma once
#include "platform/engine/color.h"
#include "platform/media/tween.h"

#include <memory>
#include <string>

namespace zq {

class Material;

// Tweens of a material's named property. Each holds the material weakly
// (a material gone meanwhile ends its effect), reads the start value when
// it first samples, and has the material as its target, so
// TweenManager::KillTarget(material) stops them. Not played: hand the
// result to TweenManager::Play.
class MaterialTween {
public:
    static TweenPtr DOColor(const std::shared_ptr<Material>& material, std::string property, Color to, float duration);
    static TweenPtr DOFloat(const std::shared_ptr<Material>& material, std::string property, float to, float duration);
};

} // namespace zq
