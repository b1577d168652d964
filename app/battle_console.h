#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace zq {
class ActorDisplayMgr;
class AssetViewAction;
}

namespace zq::app {

// Writes what changed in the battle on show, once a frame after the
// battle's own step: "battle: unit 101 created hero 10001 camp 1 at (0.00,
// 0.00, -3.50)", "battle: unit 101 at (0.50, 0.00, -3.00) facing 90.0",
// "battle: unit 101 removed", "battle: unit 101 frozen" (and "... no longer
// frozen"), "battle: unit 101 scale 1.50" (the scale its actor is headed
// for), "battle: unit 101 material hero_knight_body_glow" (what its first
// renderer wears; "... material restored" when that is its own again),
// "battle: display component on Root", "battle: damage text -250 type 1 on unit 101",
// "battle: effect fx_slash on unit 101 at root/spine/arm_r/hand_r" (a view
// without an anchor shows where its effect stands).
class BattleConsole : public Component {
public:
    const char* typeName() const override { return "BattleConsole"; }
    void lateUpdate() override;

private:
    struct Pose {
        // A new battle's unit of the same id is a new unit, also at the same address.
        std::weak_ptr<const void> unit;
        Vector3 position;
        float facing = 0;
        bool frozen = false;
        float scale = 1;
        std::optional<std::string> material;
    };
    void reportState(int id, const Pose& now, Pose& shown);
    void reportDisplay();
    void reportUnits();
    void reportDamageTexts();
    void reportEffects();
    std::map<int, Pose> shown_;
    // The effect views reported, by the id that made them.
    std::map<int, std::weak_ptr<const AssetViewAction>> effectsShown_;
    std::size_t damageTextsSeen_ = 0;
    Ref<ActorDisplayMgr> displayShown_;
};

} // namespace zq::app
