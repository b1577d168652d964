#pragma once
#include "minigame/menu/sprite_hero.h"
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/ref.h"

#include <string>
#include <string_view>
#include <vector>

namespace zq {
class Animator;
class GameObject;
class SkeletonGraphic;
class Text;
} // namespace zq

namespace zq::minigame {

class MenuController;
class SkinShopItem;
struct HeroData;

// The hero shop: a tile per catalogue entry and a preview of the clicked
// hero. Owned heroes are selected by a click, coin heroes bought, the day-7
// hero leads to the daily gift.
class SkinShopManager final : public Component, public IMessageReceiver {
public:
    const char* typeName() const override { return "SkinShopManager"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;
    void awake() override;
    void onEnable() override;
    void remapReferences(const ObjectRemap& copies) override;

    Ref<Animator> anim;
    std::vector<SpriteHero> spriteHero;
    Ref<MenuController> menuController;
    Ref<SkeletonGraphic> saPlayer;
    std::vector<Ref<SkinShopItem>> skinShopItem;
    Ref<Text> txtPrice, txtCurCoin;
    Ref<GameObject> btnBuyNow, btnDailyReward;
    int currentClickHero = 0;

    void DisplayBegin();
    void Init();
    void DisplaySelect();
    // Dresses the preview in a fresh skin "new-skin" that takes in the
    // skeleton's skin of that name (none, with a warning, when it has no
    // such skin); the slots return to their setup pose and the running
    // animation poses the skeleton again.
    void ChangeSkin(std::string_view skinName);
    // An owned entry's press does nothing (it would charge again).
    void BtnUnlock();
    void OnHideShop();

    // The live save controller's catalogue and whether entry i is owned.
    static const HeroData* Catalogue();
    static bool Owned(int i);
};

} // namespace zq::minigame
