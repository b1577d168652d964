#pragma once
#include <memory>
#include <optional>
#include <string>

namespace zq {
class AnimationCurve;
}

namespace zq::RavorOzadod::Battle {

// The effects and sounds of an attack action, with the values a new record starts with.
struct AttackDataExtra {
    std::optional<std::string> slashEffect;
    int slashEffectDelayed = 0;
    float slashEffectDuration = 2;
    std::optional<std::string> hitBlood;
    int hitBloodDelayed = 3;
    float hitBloodDuration = 1.5f;
    std::optional<std::string> hitSoundId;
    std::string hitBloodSoundChannelId = "damage";
    float hitBloodSoundMaxDistance = 0.5f;
    int hitBloodSoundPriority = 0;
    int hitBloodSoundMaxLimit = 30;
    bool hitBloodOnScreen = false;
    bool useTimeCurve = false;
    std::shared_ptr<AnimationCurve> timeScaleCurve;

    void CopyData(const AttackDataExtra& src) { *this = src; }
};

} // namespace zq::RavorOzadod::Battle
