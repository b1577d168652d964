/*
 * Publishes the chat to Lua scripts: tables of enum constants, the record classes, and ParloCtrl
 * with the operations themselves. Enums cross the border as plain integers; those coming in from a
 * script pass a range check that raises a Lua argument error before the C++ side is called. Script
 * callbacks arrive as delegates and are wrapped in lambdas that turn enums back into integers. The
 * avatar and red-dot hooks are also tied to the Lua state's token, so they end with that state.
 */
#include "chat/client/lua/chat_lua.h"

#include "chat/client/extend_hook.h"
#include "chat/client/parlo_ctrl.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"

#include <lua.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace zq {

namespace {
using namespace parlo;

// Empty tags: ClassBuilder is keyed by a C++ type, and each constant table needs one of its own.
// No object of them is made here.
struct ChannelTypeTable {};
struct MessageTypeTable {};
struct LanguageTable {};
struct MuteTypeTable {};
struct UIEventTypeTable {};

// Turns a script's integer into an enum. The cast alone would accept any number, so the caller
// passes the outcome of its own range test in ok. muteType(3), for instance, throws "not a
// MuteType value: 3" and no cast takes place.
template <class E>
E checked(std::int32_t v, bool ok, const char* what) {
    if (!ok) throw lua::LuaArgError(std::string("not a ") + what + " value: " + std::to_string(v));
    return static_cast<E>(v);
}
ChannelType channelType(std::int32_t v) {
    return checked<ChannelType>(v, IsDefinedChannelType(v), "ChannelType");
}
MessageType messageType(std::int32_t v) {
    return checked<MessageType>(v, IsDefinedMessageType(v), "MessageType");
}
// The range 0 to 21 is the one bindValues walks when it publishes the Language constants; a new
// language has to extend both.
Language language(std::int32_t v) { return checked<Language>(v, v >= 0 && v <= 21, "Language"); }
// Accepts the two numbers published in the MuteType table.
MuteType muteType(std::int32_t v) { return checked<MuteType>(v, v == 1 || v == 2, "MuteType"); }
// Used by the setter of MessageExtra's type_. The constructors need no such check, since they take
// the type from the form chosen.
MessageExtraType extraType(std::int32_t v) {
    return checked<MessageExtraType>(v, v >= 0 && v <= 4, "MessageExtraType");
}

// The two list forms of MessageExtra's constructor, told apart by what the
// list holds (Lua tables carry no element type).
MessageExtra extraOfList(lua::TableArg t) {
    lua_State* L = t.L;
    // The kind is read off the first element, so a list without one can't be told apart. A table
    // with named keys alone has length 0 too and ends here.
    if (lua_objlen(L, t.index) == 0)
        throw lua::LuaArgError("an empty list is neither mentions nor replace words");
    // The first element speaks for the list: one that starts with an AtInfo is read as mentions,
    // whatever follows. Raw access keeps metamethods out of the test.
    lua_rawgeti(L, t.index, 1);
    // Both answers are kept in variables so that the element can be popped before the list is
    // read. The stack is then level again on each way out, the throw included.
    const bool mentions = lua::Stack<AtInfo>::is(L, -1);
    const bool words = lua::Stack<TextWord>::is(L, -1);
    lua_pop(L, 1);
    if (mentions) return MessageExtra::Mentions(lua::Stack<std::vector<AtInfo>>::get(L, t.index));
    if (words) return MessageExtra::ReplaceWords(lua::Stack<std::vector<TextWord>>::get(L, t.index));
    throw lua::LuaArgError("a list of AtInfo or of TextWord is needed");
}

// Scripts hand these numbers back as arguments, so they must equal the values of the C++ enums and
// pass the checks above. Changing a number on one side alone would make scripts name the wrong
// channel or message type.
void bindValues(lua::LuaState& s) {
    lua::ClassBuilder<ChannelTypeTable>(s, "ChannelType")
        .constant("UNKNOWN", 1)
        .constant("WORLD", 2)
        .constant("PRIVATE_CHAT", 3)
        .constant("LANGUAGE", 4)
        .constant("GUILD", 5);
    lua::ClassBuilder<MessageTypeTable>(s, "MessageType")
        .constant("Unknown", 1)
        .constant("Text", 2)
        .constant("Broadcast", 3)
        .constant("Emoji", 4)
        .constant("Gif", 5)
        .constant("GuildInvite", 6)
        .constant("LandRescue", 7)
        .constant("GuildRedPacket", 8)
        .constant("Flag", 100);
    // The builder is kept in a variable so that the loop can add to it: 22 constants, 0 to 21,
    // with names taken from LanguageName rather than from a second list.
    auto lang = lua::ClassBuilder<LanguageTable>(s, "Language");
    for (int i = 0; i <= 21; ++i) lang.constant(LanguageName(static_cast<Language>(i)), i);
    lua::ClassBuilder<MuteTypeTable>(s, "MuteType").constant("INPUT_FIELD", 1).constant("POP_UP", 2);
    // The same numbers as ExtendHook::UIEventType.
    lua::ClassBuilder<UIEventTypeTable>(s, "UIEventType")
        .constant("LAND_RESCUE", 1)
        .constant("GUILD_RED_PACKET", 2);
}

// Binds the records that scripts build or receive. Plain members are bound directly as fields; an
// enum member becomes a property, so that scripts see an integer and a write goes through the
// range check. Defaults belong to the last parameters of a constructor, and their order and types
// must follow the parameter list.
void bindRecords(lua::LuaState& s) {
    lua::ClassBuilder<UserExtraInfo>(s, "UserExtraInfo")
        .constructorFn(
            [](std::int32_t headBox, std::int32_t bubble, bool redPacket) {
                // Braces fill the members by position, so the order here must follow their
                // declaration order. All three arguments have defaults.
                return std::make_shared<UserExtraInfo>(UserExtraInfo{headBox, bubble, redPacket});
            },
            lua::defaults(0, 0, false))
        .field<&UserExtraInfo::headBoxImageId>("headBoxImageId")
        .field<&UserExtraInfo::messageBubbleId>("messageBubbleId")
        .field<&UserExtraInfo::hasGetGuildRedPacket>("hasGetGuildRedPacket");

    // Ten parameters and nine defaults: only userId is required. UserInfo(7) gives empty names,
    // language 0, zero numbers and no extra info.
    lua::ClassBuilder<UserInfo>(s, "UserInfo")
        .constructorFn(
            [](std::int64_t userId, std::string userName, std::string headPicUrl, std::int32_t lang,
               std::int32_t serverId, std::string allianceId, std::int32_t level, std::string allianceName,
               std::int32_t allianceRank, std::optional<UserExtraInfo> extra) {
                auto u = std::make_shared<UserInfo>();
                u->userId = userId;
                u->userName = std::move(userName);
                u->headPicUrl = std::move(headPicUrl);
                // A number outside the range throws here, so the script never receives a record
                // with an undefined language. The default of 0 passes the check.
                u->language = language(lang);
                u->serverId = serverId;
                u->allianceId = std::move(allianceId);
                u->level = level;
                u->allianceName = std::move(allianceName);
                u->allianceRank = allianceRank;
                // Without the argument this stays an empty optional, which is distinct from a
                // UserExtraInfo filled with zeros.
                u->extraUserInfo = std::move(extra);
                return u;
            },
            lua::defaults(std::string(), std::string(), 0, 0, std::string(), 0, std::string(), 0,
                          std::optional<UserExtraInfo>()))
        .field<&UserInfo::userId>("userId")
        .field<&UserInfo::userName>("userName")
        .field<&UserInfo::headPicUrl>("headPicUrl")
        .property(
            "language", [](UserInfo& u) { return static_cast<std::int32_t>(u.language); },
            [](UserInfo& u, std::int32_t v) { u.language = language(v); })
        .field<&UserInfo::serverId>("serverId")
        .field<&UserInfo::level>("level")
        .field<&UserInfo::allianceId>("allianceId")
        .field<&UserInfo::allianceName>("allianceName")
        .field<&UserInfo::allianceRank>("allianceRank")
        .field<&UserInfo::extraUserInfo>("extraUserInfo")
        .method("setAllianceId", [](UserInfo& u, std::string v) { u.allianceId = std::move(v); })
        .method("setAllianceName", [](UserInfo& u, std::string v) { u.allianceName = std::move(v); });

    // The pool node is a scene node of the host's (none: the chat window's own).
    lua::ClassBuilder<GameConfigInfo>(s, "GameConfigInfo")
        .constructorFn(
            [](std::int32_t internalType, std::int32_t chatServerType, Transform* objPool) {
                // objPool is held in a wrapper rather than as a bare pointer. That is why it is
                // bound as a property, whose getter unwraps it with get(), and not as a field.
                return std::make_shared<GameConfigInfo>(GameConfigInfo{internalType, chatServerType, objPool});
            },
            lua::defaults(0, 0, static_cast<Transform*>(nullptr)))
        .field<&GameConfigInfo::internalType>("internalType")
        .field<&GameConfigInfo::chatServerType>("chatServerType")
        .property(
            "objPool", [](GameConfigInfo& g) { return g.objPool.get(); },
            [](GameConfigInfo& g, Transform* t) { g.objPool = t; });

    // No arguments: a script creates an empty record and then sets the fields it knows.
    lua::ClassBuilder<DeviceInfo>(s, "DeviceInfo")
        .constructor<>()
        .field<&DeviceInfo::deviceName>("deviceName")
        .field<&DeviceInfo::deviceType>("deviceType")
        .field<&DeviceInfo::deviceId>("deviceId")
        .field<&DeviceInfo::deviceArea>("deviceArea")
        .field<&DeviceInfo::deviceLang>("deviceLang")
        .field<&DeviceInfo::deviceVersion>("deviceVersion");

    // A value: reading a record's key gives a copy.
    lua::ClassBuilder<ChannelKey>(s, "ChannelKey")
        .constructorFn([](std::int32_t type) { return ChannelKey(channelType(type)); })
        .constructorFn([](std::int32_t type, std::int64_t userId) { return ChannelKey(channelType(type), userId); })
        .constructorFn(
            [](std::int32_t type, std::string channelId) { return ChannelKey(channelType(type), std::move(channelId)); })
        .property(
            "type_", [](ChannelKey& k) { return static_cast<std::int32_t>(k.type_); },
            [](ChannelKey& k, std::int32_t v) { k.type_ = channelType(v); })
        .field<&ChannelKey::userId>("userId")
        .field<&ChannelKey::channelId>("channelId")
        .field<&ChannelKey::extraInfo>("extraInfo")
        .metamethod("__eq", [](const ChannelKey& a, const ChannelKey& b) { return a == b; });

    // Six parameters and one default, so only the colour may be left out: ChannelBaseInfo(5, "g1",
    // "Guild", "a", "b") makes a GUILD channel with an empty subIconColor.
    lua::ClassBuilder<ChannelBaseInfo>(s, "ChannelBaseInfo")
        .constructorFn(
            [](std::int32_t type, std::string id, std::string name, std::string icon, std::string sub,
               std::string color) {
                // The type is checked while the arguments are evaluated, so a bad number throws
                // before any record is built.
                return std::make_shared<ChannelBaseInfo>(channelType(type), std::move(id), std::move(name),
                                                         std::move(icon), std::move(sub), std::move(color));
            },
            lua::defaults(std::string()))
        .field<&ChannelBaseInfo::channel>("channel")
        .field<&ChannelBaseInfo::channelName>("channelName")
        .field<&ChannelBaseInfo::iconPic>("iconPic")
        .field<&ChannelBaseInfo::subIconPic>("subIconPic")
        .field<&ChannelBaseInfo::subIconColor>("subIconColor");

    // Two constructors: one from the parts, each of which has a default, and one that copies an
    // existing word, so that a script can vary a word without touching the first.
    lua::ClassBuilder<TextWord>(s, "TextWord")
        .constructorFn(
            [](std::optional<std::string> text, std::int32_t type, std::optional<std::string> color,
               bool canClick, std::optional<std::string> param) {
                // Text, colour and click parameter are optionals: one left out is absent, which is
                // not the same as an empty string. The type defaults to 1.
                return std::make_shared<TextWord>(std::move(text), type, std::move(color), canClick,
                                                  std::move(param));
            },
            lua::defaults(std::optional<std::string>(), 1, std::optional<std::string>(), false,
                          std::optional<std::string>()))
        .constructorFn([](const TextWord& other) { return std::make_shared<TextWord>(other); })
        .field<&TextWord::text>("text")
        .field<&TextWord::textType>("textType")
        .field<&TextWord::textColor>("textColor")
        .field<&TextWord::canClick>("canClick")
        .field<&TextWord::clickParam>("clickParam")
        .method("ToString", [](TextWord& w) { return w.ToString(); });

    // No defaults: background, title, content and tip must all be given. Content is a list of
    // TextWord, the others are single words.
    lua::ClassBuilder<GameInvite>(s, "GameInvite")
        .constructorFn([](TextWord bg, TextWord title, std::vector<TextWord> content, TextWord tip) {
            // The members are filled by position, in the order of the parameters. Background,
            // title and tip share one type, so the compiler would not notice two of them swapped.
            return std::make_shared<GameInvite>(
                GameInvite{std::move(bg), std::move(title), std::move(content), std::move(tip)});
        })
        .field<&GameInvite::backgroundImage>("backgroundImage")
        .field<&GameInvite::title>("title")
        .field<&GameInvite::content>("content")
        .field<&GameInvite::clickTip>("clickTip");

    // Created empty and filled field by field. Being a bound class of its own is what lets
    // extraOfList tell a list of mentions from a list of TextWord.
    lua::ClassBuilder<AtInfo>(s, "AtInfo")
        .constructor<>()
        .field<&AtInfo::userId>("userId")
        .field<&AtInfo::userName>("userName");

    // Everything has a default, so a script may start from ImageInfo() and set the fields later.
    lua::ClassBuilder<ImageInfo>(s, "ImageInfo")
        .constructorFn(
            [](std::int32_t width, std::int32_t height, std::string url, std::string urlThumb) {
                // Filled by position: width before height and url before urlThumb, pairs whose
                // types would not reveal a swap.
                return std::make_shared<ImageInfo>(ImageInfo{width, height, std::move(url), std::move(urlThumb)});
            },
            lua::defaults(0, 0, std::string(), std::string()))
        .field<&ImageInfo::width>("width")
        .field<&ImageInfo::height>("height")
        .field<&ImageInfo::url>("url")
        .field<&ImageInfo::urlThumb>("urlThumb");

    // Five forms: nothing, an invite, an image, a list of mentions, a list
    // of replace words.
    lua::ClassBuilder<MessageExtra>(s, "MessageExtra")
        .constructorFn([] { return std::make_shared<MessageExtra>(); })
        .constructorFn([](GameInvite g) { return std::make_shared<MessageExtra>(MessageExtra::Invite(std::move(g))); })
        .constructorFn([](ImageInfo i) { return std::make_shared<MessageExtra>(MessageExtra::Image(std::move(i))); })
        .constructorFn([](lua::TableArg list) { return std::make_shared<MessageExtra>(extraOfList(list)); })
        .property(
            "type_", [](MessageExtra& e) { return static_cast<std::int32_t>(e.type_); },
            [](MessageExtra& e, std::int32_t v) { e.type_ = extraType(v); })
        .field<&MessageExtra::inviteInfo>("inviteInfo")
        .field<&MessageExtra::atInfos>("atInfos")
        .field<&MessageExtra::imageInfo>("imageInfo")
        .field<&MessageExtra::commonReplaceWord>("commonReplaceWord");

    // No constructor is bound, since scripts receive this record from GetChannelLastMessage or the
    // push hook. The two enum properties have a getter alone, so no range check is needed for
    // them.
    lua::ClassBuilder<LightWeightMessage>(s, "LightWeightMessage")
        .field<&LightWeightMessage::content>("content")
        .field<&LightWeightMessage::sendName>("sendName")
        .property("messageType",
                  [](LightWeightMessage& m) { return static_cast<std::int32_t>(m.messageType); })
        .property("channelType",
                  [](LightWeightMessage& m) { return static_cast<std::int32_t>(m.channelType); });
}
} // namespace

// Binds everything into the given Lua state. The token is held weakly: the hooks can tell when the
// state is gone without keeping it alive.
void registerChatLua(lua::LuaState& s) {
    using P = ParloCtrl;
    // The chained hooks go with the state that registered them: a restart
    // onto new scripts leaves none of the old state's behind.
    const std::weak_ptr<const void> owner = s.token();
    // Constants and records come first, as the functions below take and return those records.
    bindValues(s);
    bindRecords(s);
    // Most entries only convert and forward. Integers for enums go through the checkers above
    // while the arguments are built, so a bad number throws before ParloCtrl is called.
    lua::ClassBuilder<P>(s, "ParloCtrl")
        .staticFunction("Init",
                        [](std::int32_t appId, UserInfo user, std::optional<GameConfigInfo> config,
                           Delegate<void(bool)> done) {
                            // The lambda holds its own copy of the delegate, because the outcome
                            // may be reported after this call has returned. A script may leave the
                            // callback empty; the test inside then makes the report a no-op.
                            P::Init(appId, user, std::move(config), [done](bool ok) {
                                if (done) done(ok);
                            });
                        })
        .staticFunction("OpenChat", [] { return P::OpenChat(); })
        .staticFunction("CloseChat", [] { P::CloseChat(); })
        .staticFunction("UpdateUserInfo", [](UserInfo u) { P::UpdateUserInfo(u); })
        .staticFunction(
            "SendChatMessage",
            [](std::int32_t type, std::string id, std::string content, std::int32_t mt,
               std::optional<MessageExtra> extra) {
                // The defaults are 2, which is Text, and no extra: SendChatMessage(5, "g1", "hi")
                // sends a plain text to guild channel g1. The result of ParloCtrl's call goes back
                // to the script.
                return P::SendChatMessage(channelType(type), id, content, messageType(mt), std::move(extra));
            },
            lua::defaults(2, std::optional<MessageExtra>()))
        .staticFunction("JoinChannel", [](ChannelBaseInfo i) { P::JoinChannel(i); })
        .staticFunction("UpdateChannelInfo", [](ChannelBaseInfo i) { P::UpdateChannelInfo(i); })
        .staticFunction("ExitChannel",
                        [](std::int32_t t, std::string id) { P::ExitChannel(channelType(t), id); })
        .staticFunction("ExitChannelByChanelType",
                        [](std::int32_t t) { P::ExitChannelByChanelType(channelType(t)); })
        .staticFunction("Exit", [] { P::Exit(); })
        .staticFunction("SwitchChannel",
                        [](std::int32_t t, std::int64_t userId) { P::SwitchChannel(channelType(t), userId); })
        .staticFunction("SwitchChannelByChannelType",
                        [](std::int32_t t) { return P::SwitchChannelByChannelType(channelType(t)); })
        .staticFunction("SetBlackList", [](std::vector<std::string> list) { P::SetBlackList(list); })
        .staticFunction("SetMuteSetting", [](bool state, std::int32_t t,
                                             std::string tip) { P::SetMuteSetting(state, muteType(t), tip); })
        .staticFunction("RegisterAvatarClickEvent",
                        [owner](Delegate<void(std::string)> h) {
                            // An empty handler is dropped instead of being chained. The owner ends
                            // the hook with this Lua state; without it, a hook of the old scripts
                            // would still be in the chain after a restart.
                            if (h) P::RegisterAvatarClickEvent([h](const std::string& id) { h(id); }, owner);
                        })
        .staticFunction("RegisterSendMessageLimit",
                        [](Delegate<bool(std::string, std::int32_t, std::int32_t)> h) {
                            // An empty handler changes nothing here, so it can't be used to lift a
                            // limit set earlier.
                            if (!h) return;
                            P::RegisterSendMessageLimit(
                                [h](const std::string& m, MessageType t, ChannelType c) {
                                    // The enums go out as integers, which the script can compare
                                    // with the MessageType and ChannelType tables. The handler's
                                    // answer is returned unchanged.
                                    return h(m, static_cast<std::int32_t>(t), static_cast<std::int32_t>(c));
                                });
                        })
        .staticFunction("RegisterRedDotEvent",
                        [owner](Delegate<void(std::int32_t, std::int32_t)> h) {
                            // Chained and tied to the state like the avatar hook. The counts keep
                            // their order, red first and then blue.
                            if (h) P::RegisterRedDotEvent([h](int r, int b) { h(r, b); }, owner);
                        })
        .staticFunction("RegisterGuildInviteHook",
                        [](Delegate<void(std::string)> h) {
                            // An empty handler is ignored and leaves the current hook in place.
                            if (h) P::RegisterGuildInviteHook([h](const std::string& id) { h(id); });
                        })
        .staticFunction("RegisterCommonUIEventHook",
                        [](Delegate<void(std::string)> h) {
                            // The parameter string is handed to the script as it comes; an empty
                            // handler is ignored here too.
                            if (h) P::RegisterCommonUIEventHook([h](const std::string& p) { h(p); });
                        })
        .staticFunction("GetChannelLastMessage",
                        [](std::int32_t t) { return P::GetChannelLastMessage(channelType(t)); })
        .staticFunction("RegisterMessagePushEvent",
                        [](Delegate<void(LightWeightMessage)> h) {
                            // Here an empty handler has a meaning, unlike in the registrations
                            // above: it clears the push hook, just as ClearMessagePushEvent does.
                            if (h) P::RegisterMessagePushEvent([h](const LightWeightMessage& m) { h(m); });
                            else P::ClearMessagePushEvent();
                        })
        .staticFunction("ClearMessagePushEvent", [] { P::ClearMessagePushEvent(); })
        .staticFunction("SendGameEvent", [](std::int32_t t, std::string p) { P::SendGameEvent(t, p); })
        .staticFunction("SetGetGuildRedPacketState", [](bool s) { P::SetGetGuildRedPacketState(s); });
}

} // namespace zq
