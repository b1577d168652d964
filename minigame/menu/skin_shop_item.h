#pragma once
#include "platform/engine/component.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/ref.h"

namespace zq {
class GameObject;
class Image;
class Text;
} // namespace zq

namespace zq::minigame {

class SkinShopManager;

// One hero's tile in the shop: picture, name, lock and the selection border.
class SkinShopItem final : public Component, public IMessageReceiver {
public:
    const char* typeName() const override { return "SkinShopItem"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;
    void remapReferences(const ObjectRemap& copies) override;

    Ref<SkinShopManager> shopManager;
    int index = 0;
    Ref<Image> icon, bouder;
    Ref<Text> nameText;
    Ref<GameObject> lockObj;

    void DisplayBegin();
    void Click();
    // Owned from now on; not selected.
    void Unlock();

private:
    void showAvatar(int picture);
};

} // namespace zq::minigame
