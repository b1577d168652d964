/*
 * Builds fixed demo data for the chat service: three users and a guild history whose times are set
 * back from a given moment. Plain rows need only their text, while special ones carry a serialised
 * MessageExtraInfo made by replaceWords or invitation from single words.
 */
#include "tools/chat_peer/demo_history.h"

#include "chat/protocol/schema/extra.pb.h"

namespace zq::tools {

namespace {
constexpr std::int64_t kMinute = 60000;

// The wire's message types and the client's kinds carried in an extra.
constexpr int kText = 1, kEmoji = 5, kBroadcast = 8, kGameInvite = 11;
// These go into the extra's texttype, not into Message.type, so 8 is a guild red packet there and
// a broadcast on the wire.
constexpr int kLandRescue = 7, kGuildRedPacket = 8;

// Empty arguments leave their fields unset; a clickParam is what makes the word clickable.
protobuf::TextWord word(const std::string& text, int textType = 1, const std::string& colour = "",
                        const std::string& clickParam = "") {
    protobuf::TextWord w;
    w.set_text(text);
    w.set_texttype(textType);
    if (!colour.empty()) w.set_textcolor(colour);
    if (!clickParam.empty()) {
        w.set_canclick(true);
        w.set_clickparam(clickParam);
    }
    return w;
}

// The words keep the order given.
std::string replaceWords(int clientType, std::initializer_list<protobuf::TextWord> words) {
    protobuf::MessageExtraInfo e;
    auto* c = e.mutable_contentinfo();
    c->set_texttype(clientType);
    for (const auto& w : words) *c->add_replacewords() = w;
    return e.SerializeAsString();
}

std::string invitation() {
    protobuf::MessageExtraInfo e;
    auto* i = e.mutable_invitemessage();
    *i->mutable_backgroundimage() = word("guild_bg", 3, "", "guild_7");
    *i->mutable_title() = word("Dragon Guild");
    *i->mutable_clicktip() = word("Tap to join");
    auto* c = i->mutable_content();
    for (const auto& w : {word("Dragon Guild"), word("Level 30 and up"), word("guild_7|guild_sub_1|#FFD700"),
                          word("12/30")})
        *c->add_replacewords() = w;
    return e.SerializeAsString();
}
} // namespace

// The ids must match the senders used in Guild, or pushes from them lack a name and picture. The
// broadcast's sender 0 is no user.
std::vector<ChatService::User> DemoHistory::Users() {
    return {{5, "Ann", "avatar_1"}, {6, "Bob", "avatar_2"}, {7, "Cid", "avatar_3"}};
}

std::vector<ChatService::Message> DemoHistory::Guild(std::int64_t now) {
    // kMinute is 64-bit, so the product is too: at(120) is now minus 7,200,000 ms.
    auto at = [now](int minutesAgo) { return now - minutesAgo * kMinute; };
    // Keep the rows oldest first: their ids are 0, so AddMessage numbers them in this order. The
    // step from 110 to 45 minutes makes the long gap.
    return {
        {0, at(120), 5, "Morning, guild!", kText},
        {0, at(116), 6, "Hi Ann [emoji_icon_4]", kText},
        {0, at(110), 5, "Raid at noon?", kText},
        {0, at(45), 6, "Back now, who is in?", kText},
        {0, at(40), 7, "Count me in", kText},
        {0, at(20), 5, "See you there", kText},
        {0, at(18), 0, "PellixChat00202", kBroadcast, replaceWords(1, {word("Ann", 1, "#FFD700", "5")})},
        {0, at(15), 6, "emoji_icon_130", kEmoji},
        {0, at(12), 7, "{0}", kText, replaceWords(kGuildRedPacket, {word("GUILD_RED_PACKET_TEXT_CONTENT", 2)})},
        {0, at(10), 5, "{0}", kText, replaceWords(kLandRescue, {word("My land is under attack!")})},
        {0, at(8), 6, "{0} is recruiting: {1}", kGameInvite, invitation()},
    };
}

} // namespace zq::tools
