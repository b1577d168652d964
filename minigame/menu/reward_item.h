#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <memory>

namespace zq {
class GameObject;
class Image;
class Sprite;
} // namespace zq

namespace zq::minigame {

class DailyGiftPanel;

// One day's tile of the gift cycle: taken, claimable now, or to come.
class RewardItem final : public Component {
public:
    const char* typeName() const override { return "RewardItem"; }
    void onEnable() override { DisplayAgain(); }
    void remapReferences(const ObjectRemap& copies) override;

    Ref<DailyGiftPanel> _dailyGift;
    std::shared_ptr<Sprite> sprSelected, sprHasClaim, sprDisable;
    Ref<GameObject> gTick;
    Ref<Image> imgPreview;
    int dayIndex = 1;

    void DisplayAgain();
};

} // namespace zq::minigame
