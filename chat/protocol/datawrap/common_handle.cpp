/*
 * Turns the service's protobuf records into the chat client's channel keys, message types, extras
 * and users, and turns outgoing types and extras back. Bad input ends in one of three ways, and
 * callers depend on which: a fallback key or Unknown type, an empty optional that lets the message
 * live on without its extra, or a thrown MalformedRecord that costs the caller the record. Nothing
 * is kept between calls, but reading a private chat id needs the own user id to be set beforehand.
 */
#include "chat/protocol/datawrap/common_handle.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/data/user_data.h"

#include <charconv>
#include <vector>

namespace zq::parlo {

namespace {
// Keeps empty pieces, so n separators give n + 1 pieces: "a_b" gives "a" and "b", "a_" gives "a"
// and an empty string, and an empty input gives one empty piece. The private chat branch relies on
// this when it insists on exactly three.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        auto p = s.find(sep, start);
        if (p == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, p - start));
        start = p + 1;
    }
}

std::int64_t parseId(const std::string& s) {
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops at the first character that is no digit, so the end pointer is compared
    // too: "12a" parses as 12 but stops early and is refused. Values beyond 64 bits set the error
    // code. A leading minus is accepted, a leading plus or blank is not.
    if (ec != std::errc() || p != s.data() + s.size() || s.empty())
        throw std::invalid_argument("not a user id: \"" + s + "\"");
    return v;
}

protobuf::MessageExtraInfo parseExtra(const protobuf::MessageInfoCommonPart& c) {
    protobuf::MessageExtraInfo info;
    if (c.has_extra() && !info.ParseFromString(c.extra()))
        throw MalformedRecord("message extra does not parse");
    return info;
}
} // namespace

NetChannelType CommonHandle::SettingLanguageToNetChannelType(Language l) {
    switch (l) {
    case Language::ZH_CN:
        return NetChannelType::ZH_CN;
    case Language::EN:
        return NetChannelType::EN;
    case Language::FR:
        return NetChannelType::FR;
    case Language::DE:
        return NetChannelType::DE;
    case Language::PT:
        return NetChannelType::PT;
    case Language::RU:
        return NetChannelType::RU;
    default:
        return NetChannelType::UNKNOWN;
    }
}

NetChannelType CommonHandle::IntToNetChannelType(std::int32_t v) {
    // Every language type passes, French and German included.
    if (v == -1 || v == 0 || v == 1 || v == 2 || (v >= 101 && v <= 106))
        return static_cast<NetChannelType>(v);
    // Casting an unlisted number would give an enum value without a name, so 100 or 107 becomes
    // UNKNOWN, which the channel conversion turns into the fallback key. A type added to the enum
    // needs its number in the test above, or it is lost here.
    return NetChannelType::UNKNOWN;
}

// Compares with a key built from the type alone, exactly as the failing branches of
// ServerToClientChannel build theirs; the two have to stay alike.
bool CommonHandle::IsFallbackKey(const ChannelKey& k) { return k == ChannelKey(ChannelType::UNKNOWN); }

ChannelKey CommonHandle::ServerToClientChannel(std::int32_t type, const std::string& id) {
    return ServerToClientChannel(IntToNetChannelType(type), id);
}

ChannelKey CommonHandle::ServerToClientChannel(NetChannelType type, const std::string& id) {
    if (type == NetChannelType::WORLD || type == NetChannelType::GUILD) {
        // Only the part up to the first underscore is cut off, so "3_20_7" becomes "20_7". Wire
        // ids that differ just in that prefix therefore share one client key.
        auto p = id.find('_');
        if (p == std::string::npos) throw MalformedRecord("channel id without \"_\": " + id);
        return ChannelKey(type == NetChannelType::WORLD ? ChannelType::WORLD : ChannelType::GUILD,
                          id.substr(p + 1));
    }
    if (IsLanguageNetChannelType(type)) {
        ChannelKey k(ChannelType::LANGUAGE, id);
        // The id is kept whole and the language goes into the key by name, since the client type
        // LANGUAGE is the same for all six.
        k.extraInfo = NetChannelTypeName(type);
        return k;
    }
    if (type == NetChannelType::PRIVATE_CHAT) {
        auto pieces = split(id, '_');
        if (pieces.size() != 3) {
            ChatLog::Warning("错误的私聊ID " + id);
            return ChannelKey(ChannelType::UNKNOWN);
        }
        try {
            // The second and third pieces name the two partners, in either order; the first piece
            // is not read. With own id 42, "x_7_42" first yields 42, which is the own id, so the
            // peer becomes 7, while "x_42_7" yields 7 at once.
            auto peer = parseId(pieces[2]);
            if (peer == UserData::SelfUserId()) peer = parseId(pieces[1]);
            return ChannelKey(ChannelType::PRIVATE_CHAT, peer);
        } catch (const std::exception& e) {
            ChatLog::Warning(std::string("解析私聊ID失败: ") + e.what());
            return ChannelKey(ChannelType::UNKNOWN);
        }
    }
    ChatLog::Info("未定义的频道 " + id);
    return ChannelKey(ChannelType::UNKNOWN);
}

MessageType CommonHandle::SerToCliMessageType(protobuf::MessageType t) {
    switch (t) {
    case protobuf::Text:
        return MessageType::Text;
    case protobuf::Emoji:
        return MessageType::Emoji;
    case protobuf::Announce:
        return MessageType::Broadcast;
    case protobuf::Gif:
        return MessageType::Gif;
    case protobuf::GameInvite:
        return MessageType::GuildInvite;
    default:
        ChatLog::Warning("unmapped wire message type " + std::to_string(static_cast<int>(t)));
        return MessageType::Unknown;
    }
}

// Reads the client's own type number from the extra, where CliToSerMessageExtra puts it beside the
// replacement words. Unknown means there is nothing to override, so toMessage keeps the wire type.
MessageType CommonHandle::TryGetMessageTypeFromExtra(const protobuf::MessageInfoCommonPart& c) {
    if (!c.has_extra()) return MessageType::Unknown;
    protobuf::MessageExtraInfo info;
    if (!info.ParseFromString(c.extra())) {
        ChatLog::Warning("message extra does not parse");
        return MessageType::Unknown;
    }
    if (!info.has_contentinfo() || info.contentinfo().replacewords_size() == 0) return MessageType::Unknown;
    auto v = info.contentinfo().texttype();
    return IsDefinedMessageType(v) ? static_cast<MessageType>(v) : MessageType::Unknown;
}

protobuf::MessageType CommonHandle::CliToSerMessageType(MessageType t) {
    switch (t) {
    case MessageType::Emoji:
        return protobuf::Emoji;
    case MessageType::Gif:
        return protobuf::Gif;
    case MessageType::GuildInvite:
        return protobuf::GameInvite;
    // Not the inverse of SerToCliMessageType: Broadcast and Unknown, for instance, go out as Text.
    // The client type survives only if the extra carries it as its texttype.
    default:
        return protobuf::Text;
    }
}

BroadcastType CommonHandle::serTmpToBroadcastType(const std::string& key) {
    if (key == MAX_DAMAGE || key == FINAL_DAMAGE) return BroadcastType::Guide;
    if (key == FIRST_OVERCOME) return BroadcastType::World;
    return BroadcastType::Unknown;
}

TextWord CommonHandle::SerToCliTextWord(const protobuf::TextWord& w) {
    return TextWord(w.text(), w.texttype(), w.textcolor(), w.canclick(), w.clickparam());
}

protobuf::TextWord CommonHandle::CliToSerTextWorld(const TextWord& w) {
    ChatLog::Debug("Parlo: CliToSerTextWorld: " + w.text.value_or(""));
    protobuf::TextWord out;
    if (w.text) out.set_text(*w.text);
    if (w.textColor) out.set_textcolor(*w.textColor);
    if (w.clickParam) out.set_clickparam(*w.clickParam);
    out.set_texttype(w.textType);
    out.set_canclick(w.canClick);
    ChatLog::Debug("Parlo: CliToSerTextWorld: " + out.ShortDebugString());
    return out;
}

std::optional<MessageExtra> CommonHandle::SerToCliTextExtra(const protobuf::MessageInfoCommonPart& c) {
    if (!c.has_extra()) return std::nullopt;
    protobuf::MessageExtraInfo info;
    if (!info.ParseFromString(c.extra())) {
        ChatLog::Warning("text message extra does not parse; the message is kept without it");
        return std::nullopt;
    }
    // Mentions win: when the extra holds both mentioned users and replacement words, the words are
    // left out of the result. An extra with neither still gives an empty MessageExtra, which
    // differs from the nullopt for a missing or unreadable one.
    if (info.atusers_size() > 0) {
        std::vector<AtInfo> at;
        for (const auto& u : info.atusers()) at.push_back({u.userid(), u.username()});
        return MessageExtra::Mentions(std::move(at));
    }
    if (info.has_contentinfo() && info.contentinfo().replacewords_size() > 0) {
        std::vector<TextWord> words;
        for (const auto& w : info.contentinfo().replacewords()) words.push_back(SerToCliTextWord(w));
        return MessageExtra::ReplaceWords(std::move(words));
    }
    return MessageExtra();
}

std::optional<MessageExtra> CommonHandle::SerToCliGuildInfo(const protobuf::MessageInfoCommonPart& c) {
    protobuf::MessageExtraInfo info;
    if (c.has_extra() && !info.ParseFromString(c.extra())) {
        ChatLog::Warning("guild invite extra does not parse; the message is kept without it");
        return std::nullopt;
    }
    if (!info.has_invitemessage()) {
        ChatLog::Warning("guild invite without its card; the message is kept without it");
        return std::nullopt;
    }
    const auto& inv = info.invitemessage();
    if (!inv.has_backgroundimage() || !inv.has_title() || !inv.has_clicktip() || !inv.has_content()) {
        ChatLog::Warning("guild invite card incomplete; the message is kept without it");
        return std::nullopt;
    }
    GameInvite g;
    g.backgroundImage = SerToCliTextWord(inv.backgroundimage());
    g.title = SerToCliTextWord(inv.title());
    g.clickTip = SerToCliTextWord(inv.clicktip());
    for (const auto& w : inv.content().replacewords()) g.content.push_back(SerToCliTextWord(w));
    return MessageExtra::Invite(std::move(g));
}

BroadcastInfo CommonHandle::SerToCliBroadcastInfo(const protobuf::MessageInfoCommonPart& c) {
    auto info = parseExtra(c);
    // A missing extra also ends here, because parseExtra returns an empty record for it. An empty
    // word list, by contrast, is accepted.
    if (!info.has_contentinfo()) throw MalformedRecord("broadcast without content info");
    BroadcastInfo b;
    b.broadcastContentKey = c.content();
    b.broadcastType = serTmpToBroadcastType(c.content());
    for (const auto& w : info.contentinfo().replacewords()) b.replaceWord.push_back(SerToCliTextWord(w));
    return b;
}

std::string CommonHandle::titleText(const protobuf::UserTitle& title) {
    std::string text;
    // Items are joined in list order with no separator: a coloured "Ace" followed by a type 3
    // "star" gives the coloured text directly followed by the sprite tag. An item of a type other
    // than 1, 2 or 3 adds nothing, so an empty list gives an empty string.
    for (const auto& item : title.itemlist()) {
        if (item.titletype() == 1 || item.titletype() == 2)
            text += "<color=" + item.titlecolor() + ">" + item.titlevalue() + "</color>";
        else if (item.titletype() == 3) text += "<sprite name=\"" + item.titlevalue() + "\">";
    }
    return text;
}

CUserInfo CommonHandle::userOf(std::int64_t userId, const protobuf::UserInfo& info,
                               const protobuf::ServerUserInfo* server) {
    CUserInfo u;
    u.userId = userId;
    u.userName = info.username();
    u.avatarId = info.headpic();
    // An empty extra is normal and leaves the avatar frame at its default; bytes that do not parse
    // throw and lose the whole user.
    if (!info.userextra().empty()) {
        protobuf::UserExtraInfo extra;
        if (!extra.ParseFromString(info.userextra())) throw MalformedRecord("user extra does not parse");
        u.avatarFrame = extra.headboximageid();
    }
    // A null server part means no title. If the part is there, its title is required.
    if (server) {
        if (!server->has_usertitle()) throw MalformedRecord("server user without its title");
        u.title = UserTitle{titleText(server->usertitle()), server->usertitle().expiretotime()};
        ChatLog::Debug("generator user title: " + *u.title.text);
    }
    return u;
}

CUserInfo CommonHandle::SerToCliUserInfo(const protobuf::SenderInfo& s) {
    if (!s.has_userinfo())
        throw MalformedRecord("sender " + std::to_string(s.userid()) + " without its user record");
    return userOf(s.userid(), s.userinfo(), s.has_serveruserinfo() ? &s.serveruserinfo() : nullptr);
}

CUserInfo CommonHandle::SerToCliUserInfo(const protobuf::UserInfoResultData& r) {
    if (!r.has_userinfo()) throw MalformedRecord("search result without its user record");
    return userOf(r.userinfo().userid(), r.userinfo(),
                  r.has_serveruserinfo() ? &r.serveruserinfo() : nullptr);
}

UserTitle CommonHandle::ServerUserInfoToUserTitle(const protobuf::ServerUserInfo& user) {
    if (!user.has_usertitle()) throw MalformedRecord("server user without its title");
    return UserTitle{titleText(user.usertitle()), user.usertitle().expiretotime()};
}

std::string CommonHandle::CliToSerMessageExtra(const MessageExtra& extra, MessageType messageType) {
    protobuf::MessageExtraInfo info;
    switch (extra.type_) {
    case MessageExtraType::AT_INFO:
        if (extra.atInfos)
            for (const auto& a : *extra.atInfos) {
                auto* u = info.add_atusers();
                u->set_userid(a.userId);
                u->set_username(a.userName);
            }
        break;
    case MessageExtraType::GAME_INVITE:
        if (extra.inviteInfo) {
            auto* inv = info.mutable_invitemessage();
            *inv->mutable_backgroundimage() = CliToSerTextWorld(extra.inviteInfo->backgroundImage);
            *inv->mutable_title() = CliToSerTextWorld(extra.inviteInfo->title);
            *inv->mutable_clicktip() = CliToSerTextWorld(extra.inviteInfo->clickTip);
            auto* content = inv->mutable_content();
            content->set_texttype(0);
            for (const auto& w : extra.inviteInfo->content)
                *content->add_replacewords() = CliToSerTextWorld(w);
        }
        break;
    case MessageExtraType::COMMON_REPLACE_WORD: {
        auto* content = info.mutable_contentinfo();
        // This number is what TryGetMessageTypeFromExtra reads back, but only when at least one
        // replacement word accompanies it.
        content->set_texttype(static_cast<int>(messageType));
        if (extra.commonReplaceWord)
            for (const auto& w : *extra.commonReplaceWord)
                *content->add_replacewords() = CliToSerTextWorld(w);
        break;
    }
    // Other extra types serialize the empty record, which gives an empty string.
    default:
        break;
    }
    return info.SerializeAsString();
}

} // namespace zq::parlo
