#pragma once
#include "chat/client/data/broadcast_info.h"
#include "chat/client/data/c_user_info.h"
#include "chat/client/data/channel_key.h"
#include "chat/client/data/message_extra.h"
#include "chat/protocol/datawrap/net_channel_type.h"
#include "chat/protocol/schema/chat-message.pb.h"
#include "chat/protocol/schema/extra.pb.h"
#include "chat/protocol/schema/user.pb.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace zq::parlo {

// A wire record a conversion cannot read (a world id without "_", a user
// without its record, a broadcast without its content). The handler skips
// that record with a log line and goes on with the rest of the envelope.
class MalformedRecord : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Conversions between the service's wire records and the chat client's own.
// Pure functions; the one datum read besides the arguments is the own user id.
class CommonHandle {
public:
    static constexpr const char* MAX_DAMAGE = "PellixChat00200";
    static constexpr const char* FINAL_DAMAGE = "PellixChat00201";
    static constexpr const char* FIRST_OVERCOME = "PellixChat00202";

    static NetChannelType SettingLanguageToNetChannelType(Language language);
    static NetChannelType IntToNetChannelType(std::int32_t value);
    // The fallback key (UNKNOWN) for what cannot be converted, with a log line;
    // throws MalformedRecord for a world or guild id without "_".
    static ChannelKey ServerToClientChannel(std::int32_t type, const std::string& channelId);
    static ChannelKey ServerToClientChannel(NetChannelType type, const std::string& channelId);
    static bool IsFallbackKey(const ChannelKey& key);

    static MessageType SerToCliMessageType(protobuf::MessageType type);
    static MessageType TryGetMessageTypeFromExtra(const protobuf::MessageInfoCommonPart& common);
    static protobuf::MessageType CliToSerMessageType(MessageType type);
    static BroadcastType serTmpToBroadcastType(const std::string& key);

    static std::optional<MessageExtra> SerToCliTextExtra(const protobuf::MessageInfoCommonPart& common);
    static std::optional<MessageExtra> SerToCliGuildInfo(const protobuf::MessageInfoCommonPart& common);
    static BroadcastInfo SerToCliBroadcastInfo(const protobuf::MessageInfoCommonPart& common);
    static CUserInfo SerToCliUserInfo(const protobuf::SenderInfo& sender);
    static CUserInfo SerToCliUserInfo(const protobuf::UserInfoResultData& result);
    static UserTitle ServerUserInfoToUserTitle(const protobuf::ServerUserInfo& user);
    static std::string CliToSerMessageExtra(const MessageExtra& extra, MessageType messageType);
    static protobuf::TextWord CliToSerTextWorld(const TextWord& word);
    static TextWord SerToCliTextWord(const protobuf::TextWord& word);

private:
    static CUserInfo userOf(std::int64_t userId, const protobuf::UserInfo& info,
                            const protobuf::ServerUserInfo* server);
    static std::string titleText(const protobuf::UserTitle& title);
};

} // namespace zq::parlo
