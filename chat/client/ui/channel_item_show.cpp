/*
 * Shows one row of the channel list and lets it slide sideways to reveal its delete button. awake
 * looks up the child nodes, after which UpdateView fills them from a channel record and starts
 * loading the picture. Pictures arrive later, so each fill raises generation_, and an answer that
 * belongs to an older fill is dropped. The fill also remembers the channel that DeleteClick will
 * leave. Summary turns what the row currently shows back into text.
 */
#include "chat/client/ui/channel_item_show.h"
#include "chat/client/ui/node_path.h"

#include "chat/client/common_ui_handle.h"
#include "chat/client/data/chat_log.h"
#include "chat/client/data/data_controller.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/user_data.h"
#include "chat/client/resource_manage.h"
#include "chat/client/ui/circle_image.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "chat/client/util/c_util.h"
#include "platform/engine/color_utility.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/sprite.h"
#include "platform/engine/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/utf8.h"

#include <algorithm>

namespace zq::parlo {

namespace {
void setActive(const Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.get()) o->setActive(on);
}
// For " hi \n" the first kept index is 1 and the last is 2, so two characters are copied. Text of
// blanks alone returns early, because there is no such index.
std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
// A null asset, or one that is not a sprite, leaves the current picture in place. The cast is
// needed because the asset gives out a const sprite and the image holds a mutable one.
void setSprite(Image* img, const ChatAssetPtr& a) {
    if (!img || !a) return;
    if (auto s = a->as<Sprite>()) img->sprite = std::const_pointer_cast<Sprite>(s);
}
} // namespace

// The methods below check each of these references before use, so none of them may be assumed to
// be present when code is added.
void ChannelItemShow::awake() {
    Transform& t = transform();
    mainView_ = objectAt(t, "Main");
    optionView_ = objectAt(t, "Option");
    mainViewRect_ = componentAt<RectTransform>(t, "Main");
    optionViewRect_ = componentAt<RectTransform>(t, "Option");
    mainImage_ = componentAt<Image>(t, "Main");
    channelName_ = componentAt<Text>(t, "Main/ChannelInfo/Name");
    lastMessage_ = componentAt<Text>(t, "Main/ChannelInfo/LastMessage");
    lastMessageTime_ = componentAt<Text>(t, "Main/ChannelInfo/Time");
    redDot_ = objectAt(t, "Main/RedDot");
    greenDot_ = objectAt(t, "Main/GreenDot");
    redCount_ = componentAt<Text>(t, "Main/RedDot/Count");
    greenCount_ = componentAt<Text>(t, "Main/GreenDot/Count");
    atMe_ = objectAt(t, "Main/AtMe");
    atMeText_ = componentAt<Text>(t, "Main/AtMe/AtMeText");
    channelIcon_ = componentAt<CircleImage>(t, "Main/ChannelIcon");
    switchButton_ = objectAt(t, "Main/ChannelIcon/Switch");
    guildIconObj_ = objectAt(t, "Main/GuildIcon");
    guildIcon_ = componentAt<Image>(t, "Main/GuildIcon");
    guildSubIcon_ = componentAt<Image>(t, "Main/GuildIcon/SubIcon");
    deleteIcon_ = objectAt(t, "Option/Delete");
    if (GameObject* d = deleteIcon_.get())
        EventTriggerListener::GetListener(*d).onPointClickWithoutParams.add(
            Delegate<void()>::of(this, &ChannelItemShow::DeleteClick));
}

// The caller must make sure that info.lastMessage is set, because it is dereferenced without a
// check; UpdateView calls this only inside that test.
std::string ChannelItemShow::LastMessageLine(const CChannelInfo& info) const {
    const CMessage& m = *info.lastMessage;
    // Escaping keeps markup characters in a sender's name from being read as rich text tags.
    std::string sender = CommonUIHandle::EscapeRichText(info.lastMessageSendName);
    switch (m.messageType) {
    case MessageType::Text:
    case MessageType::LandRescue: {
        // The rewrites work on this copy, so the stored message keeps its original text.
        std::string text = m.message;
        CommonUIHandle::ApplyDisplayRewrites(text, m);
        return sender + ": " + trim(text);
    }
    case MessageType::Broadcast:
        // A broadcast without its details gives an empty line. This kind, emoji, gif and guild
        // invites are shown without the sender's name.
        return m.broadcastInfo ? CommonUIHandle::BroadcastInfoToString(*m.broadcastInfo) : "";
    case MessageType::Emoji:
        return CommonUIHandle::GetLangCustom(LangCustomKey::EMOJI);
    case MessageType::Gif:
        return CommonUIHandle::GetLangCustom(LangCustomKey::DYNAMIC_EMOJI);
    case MessageType::GuildInvite:
        return CommonUIHandle::GetLangCustom(LangCustomKey::GUILD_INVITE);
    case MessageType::GuildRedPacket:
        return sender + ": " + CommonUIHandle::GetLangCustom("GUILD_RED_PACKET_NAME");
    // A message kind not handled above still gives a readable line with the sender and a "not
    // supported" text.
    default:
        return sender + ": " + CommonUIHandle::GetLangCustom("CURRENT_VERSION_NOT_SUPPORT");
    }
}

void ChannelItemShow::UpdateView(const CChannelInfo& info) {
    // This comes before any picture is requested, so the new requests carry the new number and
    // those of the previous fill become outdated, even when the channel is the same.
    ++generation_;
    if (Text* n = channelName_.get()) n->text = CommonUIHandle::ChannelKeyToChannelName(info);
    if (info.lastMessage) {
        if (Text* l = lastMessage_.get()) l->text = LastMessageLine(info);
        if (Text* t = lastMessageTime_.get())
            t->text = CUtil::TimeStampMsToShowTime(info.lastMessage->timeStamp, Engine::current().wallClock());
        // Both dots go off first, so a row with nothing unread shows none, and a row reused for
        // another channel type can't keep the other colour.
        setActive(redDot_, false);
        setActive(greenDot_, false);
        const ChannelType type = info.channel.type_;
        // Guild and private channels count in red, the other types in green.
        const bool red = type == ChannelType::GUILD || type == ChannelType::PRIVATE_CHAT;
        const std::int32_t n = MessageData::GetUnReadMessageCount(info.channel, info.readMark);
        if (n > 0) {
            setActive(red ? redDot_ : greenDot_, true);
            // A count of 98 is written out as "98"; from 99 on the badge reads "99+".
            if (Text* c = (red ? redCount_ : greenCount_).get()) c->text = n <= 98 ? std::to_string(n) : "99+";
        }
        auto atMe = MessageData::TryGetAtMeMessage(info.channel);
        // Both a missing list and an empty one mean that nobody has mentioned the user.
        bool mentioned = atMe && !atMe->empty();
        setActive(atMe_, mentioned);
        if (mentioned)
            if (Text* a = atMeText_.get()) a->text = CommonUIHandle::GetLangCustom("CHAT_AT_ME");
    }
    if (info.channel.type_ == ChannelType::GUILD) ShowGuildEmblem(info);
    if (info.channel.type_ == ChannelType::PRIVATE_CHAT) ShowPartnerAvatar(info);
    setActive(switchButton_, false);
    // The round icon and the guild emblem are never shown together: a guild row shows the emblem,
    // and any other row the round icon.
    if (CircleImage* icon = channelIcon_.get())
        icon->gameObject().setActive(info.channel.type_ != ChannelType::GUILD);
    setActive(guildIconObj_, info.channel.type_ == ChannelType::GUILD);
    // Only from here on does DeleteClick act, since before the first fill there is no channel to
    // leave.
    hasInit_ = true;
    selfChannel_ = info.channel;
}

void ChannelItemShow::ShowGuildEmblem(const CChannelInfo& info) {
    Ref<ChannelItemShow> self(this);
    const std::uint64_t gen = generation_;
    // Gives the row only if it still exists and has not been filled again. If the request was made
    // at generation 4 and another UpdateView has raised it to 5, the answer gets null and is
    // dropped.
    auto current = [self, gen]() -> ChannelItemShow* {
        ChannelItemShow* s = self.get();
        return s && s->generation_ == gen ? s : nullptr;
    };
    // The name is copied into the callback, because info may be gone by the time a failure is
    // reported.
    auto failed = [](std::string name) {
        return [name](const std::string&) { ChatLog::Warning("Parlo Get Guild Icon Failed: iconId= " + name); };
    };
    if (!info.iconPic.empty())
        ResourceManage::GetGuildIconAsync(
            info.iconPic,
            [current](ChatAssetPtr a) {
                if (ChannelItemShow* s = current()) setSprite(s->guildIcon_.get(), a);
            },
            failed(info.iconPic));
    if (!info.subIconPic.empty()) {
        // Copied for the same reason as the name: the success callback can run after info has
        // ended.
        std::string colour = info.subIconColor;
        ResourceManage::GetGuildIconAsync(
            info.subIconPic,
            [current, colour](ChatAssetPtr a) {
                ChannelItemShow* s = current();
                if (!s) return;
                setSprite(s->guildSubIcon_.get(), a);
                // The tint is applied together with the picture, so an outdated answer can't
                // recolour the emblem. An empty or unreadable colour leaves the present tint.
                if (!colour.empty())
                    if (auto c = ColorUtility::TryParseHtmlString(colour))
                        if (Image* sub = s->guildSubIcon_.get()) sub->color = *c;
            },
            failed(info.subIconPic));
    }
}

void ChannelItemShow::ShowPartnerAvatar(const CChannelInfo& info) {
    const std::int64_t partner = info.channel.userId;
    auto user = UserData::TryGetUserInfo(partner);
    if (!user) {
        // Without a predicate the search is started every time; with one, the owner of the row
        // decides whether this partner should be looked up. Nothing here waits for the answer, so
        // the avatar is requested by a later UpdateView that finds the user.
        if (!shouldSearchUser || shouldSearchUser(partner)) DataController::SearchUserInfo(partner);
        return;
    }
    Ref<ChannelItemShow> self(this);
    // The same guard as for the emblem: an avatar that arrives after the row was filled again is
    // ignored.
    const std::uint64_t gen = generation_;
    std::string avatar = user->avatarId;
    ResourceManage::GetAvatarAsync(
        avatar,
        [self, gen](ChatAssetPtr a) {
            ChannelItemShow* s = self.get();
            if (s && s->generation_ == gen) setSprite(s->channelIcon_.get(), a);
        },
        [avatar](const std::string&) { ChatLog::Warning("Parlo Get Avatar Failed: avatarId= " + avatar); });
}

// Changes only the look. The generation stays as it is, so pictures still loading for the current
// channel are accepted.
void ChannelItemShow::UpdateView(const std::shared_ptr<Sprite>& bg, Color nameColor, Color infoColor) {
    if (Image* m = mainImage_.get()) m->sprite = bg;
    if (Text* n = channelName_.get()) n->color = nameColor;
    ChatLog::Debug("Parlo channel name colour " + std::to_string(nameColor.r) + ", " + std::to_string(nameColor.g) +
                   ", " + std::to_string(nameColor.b));
    if (Text* l = lastMessage_.get()) l->color = infoColor;
    if (Text* t = lastMessageTime_.get()) t->color = infoColor;
}

void ChannelItemShow::UpdateChannelIcon(const std::shared_ptr<Sprite>& sprite) {
    if (CircleImage* icon = channelIcon_.get()) icon->sprite = sprite;
}

float ChannelItemShow::mainX() const {
    RectTransform* m = mainViewRect_.get();
    return m ? m->anchoredPosition().x : 0;
}

void ChannelItemShow::HorizontalDrag(float offsetX) {
    RectTransform* m = mainViewRect_.get();
    if (!m) return;
    float x = m->anchoredPosition().x;
    // Nothing moves when the row is already at an end and is pushed further that way. The exact
    // float comparison works because the clamp below returns the bounds themselves.
    if ((offsetX <= 0 && x == 0) || (offsetX >= 0 && x == maxOffset)) return;
    // With a maxOffset of 100, for example, a row at 80 dragged by 50 stops at 100, and one at 30
    // dragged by -50 stops at 0.
    x = std::clamp(x + offsetX, 0.0f, maxOffset);
    m->setAnchoredPosition({x, 0});
    // The option part takes the same position, so both halves move as one.
    if (RectTransform* o = optionViewRect_.get()) o->setAnchoredPosition({x, 0});
}

void ChannelItemShow::HorizontalDragEnd() {
    float x = mainX();
    // Exactly half is not enough: the row opens only beyond the middle and otherwise snaps back to
    // 0.
    showOption_ = x > maxOffset / 2;
    Vector2 to = showOption_ ? Vector2{maxOffset, 0} : Vector2{0, 0};
    if (RectTransform* m = mainViewRect_.get()) m->setAnchoredPosition(to);
    if (RectTransform* o = optionViewRect_.get()) o->setAnchoredPosition(to);
}

void ChannelItemShow::DeleteClick() {
    if (hasInit_) DataController::ExitChannel(selfChannel_);
}

std::string ChannelItemShow::Summary() const {
    auto plain = [](const Ref<Text>& t) {
        if (!t) return std::string();
        std::string out;
        // Reading the laid-out glyphs instead of the raw string leaves out markup and gives each
        // inline sprite a visible placeholder.
        for (const auto& g : t->Lay(-1).glyphs) {
            // Code point 0x200B is the zero-width space; it is skipped because it would make texts
            // that look equal compare as different.
            if (g.isSprite) out += "[emoji]";
            else if (g.cp != 0x200B) utf8::append(g.cp, out);
        }
        return out;
    };
    std::string line = plain(channelName_) + " | " + plain(lastMessage_) + " | " + plain(lastMessageTime_);
    // Red is tested before green here and in dotText, so the colour and the number come from the
    // same dot.
    if (GameObject* r = redDot_.get(); r && r->activeSelf()) line += " | red " + dotText();
    else if (GameObject* g = greenDot_.get(); g && g->activeSelf()) line += " | green " + dotText();
    if (GameObject* a = atMe_.get(); a && a->activeSelf()) line += " | @me";
    return line;
}

std::string ChannelItemShow::dotText() const {
    // A lit dot without a count text falls through to the next test, and in the end to an empty
    // string.
    if (GameObject* r = redDot_.get(); r && r->activeSelf())
        if (Text* c = redCount_.get()) return c->text;
    if (GameObject* g = greenDot_.get(); g && g->activeSelf())
        if (Text* c = greenCount_.get()) return c->text;
    return "";
}

} // namespace zq::parlo
