#pragma once
#include "chat/protocol/schema/channel.pb.h"
#include "chat/protocol/schema/chat-message.pb.h"
#include "chat/protocol/schema/extra.pb.h"
#include "chat/protocol/schema/msg-wrapper.pb.h"
#include "chat/protocol/schema/user.pb.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zq::parlo {

// The wire messages the client sends, built from plain values in the shapes
// the service expects. The message layer maps its records onto these inputs.
class RequestBuilder {
public:
    struct Word {
        std::optional<std::string> text;
        int textType = 0;
        std::optional<std::string> textColor;
        bool canClick = false;
        std::optional<std::string> clickParam;
    };
    struct SelfUser {
        std::int64_t userId = 0;
        std::string userName;
        std::int64_t serverId = 0;
        std::string language; // lower-case name ("zh_cn", "en")
        int level = 0;
        std::string allianceId;
        std::string allianceName;
        int allianceRank = 0;
        std::string headPic;
        // Present when the game supplied extra user data.
        std::optional<int> headBoxImageId;
        std::optional<int> messageBubbleId;
        bool hasExtra = false;
    };
    struct ChatMessage {
        std::string channelId;
        int channelType = 0;
        std::string content;
        protobuf::MessageType type = protobuf::Text;
        std::int64_t senderUserId = 0;
        std::int64_t sendLocalTime = 0;
        std::int64_t serverId = 0;
        std::int64_t receiverId = -1;     // -1: not a private channel, left unset
        std::optional<std::string> extra; // serialized MessageExtraInfo
    };
    struct Mention {
        std::int64_t userId = 0;
        std::string userName;
    };

    static protobuf::NetMsg Envelope(const std::string& msgId, std::string msgData, std::int32_t reqId);

    // The fixed application identity, an empty device and the own user.
    static protobuf::ConfigReq ConfigRequest(const SelfUser& user);
    static protobuf::UserExtraInfo UserExtra(int headBoxImageId, int messageBubbleId);
    static protobuf::UserInfoReq UserInfoRequest(std::int64_t userId);

    static protobuf::SendMessageReq SendMessageRequest(const ChatMessage& message);
    static protobuf::HistoryMsgIdReq HistoryMsgIdRequest(const std::vector<std::string>& channelIds);
    static protobuf::HistoryMsgReq HistoryMsgRequest(const std::vector<std::int64_t>& msgIds);
    static protobuf::SetChannelReadMarkReq ReadMarkRequest(const std::string& channelId,
                                                           std::int64_t readMark);
    // The id goes in only when it is not empty.
    static protobuf::JoinChannelReq JoinChannelRequest(int channelType, const std::string& channelId);
    static protobuf::ExitChannelReq ExitChannelRequest(int channelType, const std::string& channelId);

    // The three shapes of a message's extra data, and the empty one for any
    // other kind (still written, as a present empty field).
    static protobuf::MessageExtraInfo MentionsExtra(const std::vector<Mention>& users);
    static protobuf::MessageExtraInfo InviteExtra(const Word& backgroundImage, const Word& title,
                                                  const Word& clickTip,
                                                  const std::vector<Word>& contentWords);
    static protobuf::MessageExtraInfo ReplaceWordsExtra(int clientMessageType,
                                                        const std::vector<Word>& words);
    static protobuf::MessageExtraInfo EmptyExtra() { return {}; }

    // textType and canClick always; the texts when given.
    static protobuf::TextWord TextWordOf(const Word& word);
};

} // namespace zq::parlo
