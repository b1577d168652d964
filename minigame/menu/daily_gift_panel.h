#pragma once
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {
class Animator;
class Button;
class GameObject;
class Text;
} // namespace zq

namespace zq::minigame {

class RewardItem;

// One gift per calendar date along a seven-day cycle: 1000 coins times the
// day on days 1 to 6, hero entry 5 on day 7. The cycle counts claims, not
// days; its tiles decide what can be claimed.
class DailyGiftPanel final : public Component, public IMessageReceiver {
public:
    static constexpr int kSpecialDay = 7;
    static constexpr int kSpecialHero = 5;

    const char* typeName() const override { return "DailyGiftPanel"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;
    void onEnable() override;
    void remapReferences(const ObjectRemap& copies) override;

    Ref<GameObject> btnClaim;
    // Kept for the authors' scenes; nothing reads it.
    std::vector<Ref<Button>> gAllGift;
    std::vector<Ref<RewardItem>> _allRewardItems;
    // The day a claim pays, set by the tile that is claimable.
    int _dayIndex = 1;
    Ref<Animator> anim;
    Ref<Text> coinText;

    void DisplayAgain();
    void AddCoin(int _coinAdd);
    // Pays only while today is unclaimed and a tile is claimable, so a cycle
    // that wrapped to day 1 on an already claimed date pays nothing.
    void OnClaim();
    void TakeSpecialGift();
    void OnShowPanel() {}
    void TakeGift(int /*_index*/) {}
    void OnClosePanel();

    // Whether a tile offers today's claim (the claimable tile's rule).
    bool Claimable() const;

private:
    void showCoins();
};

} // namespace zq::minigame
