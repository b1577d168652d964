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

// One achievement's row: the tier shown (the last one again once all are
// claimed), progress towards it and the claim of its reward.
class BouderAchievment final : public Component, public IMessageReceiver {
public:
    const char* typeName() const override { return "BouderAchievment"; }
    // The operations the scene's buttons and animation events call by name.
    bool onMessage(std::string_view method) override;
    void onEnable() override { DisplayContent(); }
    void remapReferences(const ObjectRemap& copies) override;

    int index = 0;
    Ref<Text> nameQuestText, desQuestText, rewardText, processText;
    Ref<Image> fillImg;
    Ref<GameObject> lockClaim;
    int currentLevel = 0;

    // A row whose index the save list or the catalogue lacks, or whose entry
    // has no tiers, shows nothing (one warning).
    void DisplayContent();
    void BtnClaim();
};

} // namespace zq::minigame
