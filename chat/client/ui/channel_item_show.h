#pragma once
#include "chat/client/data/c_channel_info.h"
#include "chat/client/ui/circle_image.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace zq::parlo {

// One row of the channel panel: the channel's name, its last message as one
// line with its time, the unread count in a red dot (guild and private
// chats) or a green one (the others), a mark when the user was mentioned,
// and an icon (the channel's, the guild's emblem, or the private partner's
// avatar). A private chat's row slides sideways to reveal its delete button.
// Sprites that arrive after the row was drawn again are dropped.
class ChannelItemShow : public Component {
public:
    const char* typeName() const override { return "ChannelItemShow"; }
    float maxOffset = 100;
    // Asked before a user search for an unknown partner; false holds it back
    // (one search per partner at a time). Unset: always search.
    std::function<bool(std::int64_t userId)> shouldSearchUser;

    void awake() override;

    void UpdateView(const CChannelInfo& info);
    void UpdateView(const std::shared_ptr<Sprite>& bg, Color channelNameColor, Color messageInfoColor);
    void UpdateChannelIcon(const std::shared_ptr<Sprite>& sprite);
    void HorizontalDrag(float offsetX);
    void HorizontalDragEnd();

    bool hasInit() const { return hasInit_; }
    const ChannelKey& selfChannel() const { return selfChannel_; }
    bool showOption() const { return showOption_; }
    float mainX() const;

    // The labels and marks, for the window's console and for tests.
    Text* channelName() const { return channelName_.get(); }
    Text* lastMessage() const { return lastMessage_.get(); }
    Text* lastMessageTime() const { return lastMessageTime_.get(); }
    GameObject* redDot() const { return redDot_.get(); }
    GameObject* greenDot() const { return greenDot_.get(); }
    GameObject* atMe() const { return atMe_.get(); }
    // One line of what the row shows: "<name> | <last line> | <time>", then
    // "red <n>" or "green <n>" while a dot shows and "@me" when mentioned.
    std::string Summary() const;
    // The shown dot's count text; empty while neither dot shows.
    std::string dotText() const;
    CircleImage* channelIcon() const { return channelIcon_.get(); }
    Image* guildIcon() const { return guildIcon_.get(); }
    Image* guildSubIcon() const { return guildSubIcon_.get(); }

private:
    void DeleteClick();
    void ShowGuildEmblem(const CChannelInfo& info);
    void ShowPartnerAvatar(const CChannelInfo& info);
    std::string LastMessageLine(const CChannelInfo& info) const;

    Ref<Text> channelName_, lastMessage_, lastMessageTime_;
    Ref<GameObject> mainView_, optionView_;
    Ref<RectTransform> mainViewRect_, optionViewRect_;
    Ref<CircleImage> channelIcon_;
    Ref<Image> guildIcon_, guildSubIcon_, mainImage_;
    Ref<GameObject> switchButton_, redDot_, greenDot_, atMe_, deleteIcon_, guildIconObj_;
    Ref<Text> redCount_, greenCount_, atMeText_;
    bool hasInit_ = false;
    ChannelKey selfChannel_;
    bool showOption_ = false;
    std::uint64_t generation_ = 0;
};

} // namespace zq::parlo
