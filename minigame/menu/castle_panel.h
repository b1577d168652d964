#pragma once
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

#include <memory>
#include <string_view>
#include <vector>

namespace zq {
class Animator;
class GameObject;
class Image;
class SkeletonAnimationState;
class SkeletonGraphic;
class Text;
struct TrackEntry;
} // namespace zq

namespace zq::minigame {

// The castle the coins build: one piece per purchase, drawn among those not
// yet built (slot 10 first), shown through a slot-machine draw and a hammer
// strike. Built pieces and the castle level live in the save data; a draw
// charges only when it lands.
class CastlePanel final : public Component, public IMessageReceiver {
public:
    static constexpr int kDrawChanges = 10;
    static constexpr int kFirstSlot = 10;
    static constexpr float kHammerSeconds = 3;

    const char* typeName() const override { return "CastlePanel"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;
    void onEnable() override;
    void onDisable() override;
    void remapReferences(const ObjectRemap& copies) override;

    std::vector<int> prices;
    std::vector<Ref<Image>> castle;
    Ref<GameObject> BG, btnCloseAnimPanel, effectTake, btnBuy, btnClose, effectsmokehouse, effectsmokebua;
    Ref<SkeletonGraphic> sk;
    bool load = false;
    Ref<Text> priceText, coinText, coinallText;
    Ref<Image> displayImg;
    int countChangeImg = 0;
    Ref<Animator> AnimPanel;
    int randomCastle = 0;
    bool findout = false;

    void DisplayBegin();
    // The hammer's strike ("Bua dap") raises the dust: the hammer's named
    // events reach it while the panel is shown.
    void Event(const TrackEntry& entry, std::string_view eventName);
    void BtnFindObj();
    void AnimPlay();
    void EventChangeImg();
    void EventDisableAnim();
    void UnlockCastle();
    void CloseANimPanel();
    void DisplayEffectBua(GameObject& target);
    Routine delayActive();
    void CloseMe();
    // The authors' step: the image of every child of BG not yet listed, in
    // child order, once.
    void GatherCastle();

    // Whether a piece is left to build (the buy button shows only then).
    bool HasUnbuiltSlot() const;

private:
    const int* price() const;
    void showPrice();
    void showCoins();
    void showPieceIn(int slot);
    int pieceCount() const;

    // The hammer's event subscription while shown.
    std::weak_ptr<SkeletonAnimationState> hammerEvents_;
    int hammerHandler_ = 0;
};

} // namespace zq::minigame
