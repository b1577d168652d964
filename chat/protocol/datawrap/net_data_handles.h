#pragma once
#include "chat/client/data/c_channel_info.h"
#include "chat/client/data/c_message.h"
#include "chat/client/data/update_channel_message_info.h"
#include "chat/protocol/schema/chat-message.pb.h"
#include "chat/protocol/schema/msg-wrapper.pb.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace zq::parlo {

class NetDataWrap;

// A handler of one received message name. The fourteen handlers are small and
// only ever used through the message layer's table, so they are declared
// together here; each has one instance, owned by that table.
class NetDataHandle {
public:
    virtual ~NetDataHandle() = default;
    // Throws when the payload does not parse; a malformed record inside it is
    // skipped with a log line and the rest of the envelope is handled.
    virtual void HandleData(const protobuf::NetMsg& netMsg) = 0;
};

class LoginResultPushHandle : public NetDataHandle {
public:
    void HandleData(const protobuf::NetMsg& m) override;
};

class InitPushHandle : public NetDataHandle {
public:
    explicit InitPushHandle(NetDataWrap& wrap) : wrap_(wrap) {}
    void HandleData(const protobuf::NetMsg& m) override;
    std::function<void()> onComplete;

private:
    NetDataWrap& wrap_;
};

// The first reply since start (or exit) pulls every channel's ids and posts
// the finish callback; the first reply on a rebuilt connection pulls again,
// without the callback; any other reply is silent.
class UserConfigHandle : public NetDataHandle {
public:
    void HandleData(const protobuf::NetMsg& m) override;
    void Exit() { HasInit = false; }
    void SetRefetch() { refetch_ = true; }
    std::atomic<bool> HasInit{false};
    std::function<void()> onPull;
    std::function<void()> onFirstComplete;

private:
    std::atomic<bool> refetch_{false};
};

class HistoryMsgIdHandle : public NetDataHandle {
public:
    static constexpr std::size_t MAX_HISTORY_MSG_ID_COUNT = 100;
    explicit HistoryMsgIdHandle(NetDataWrap& wrap) : wrap_(wrap) {}
    void HandleData(const protobuf::NetMsg& m) override;
    std::vector<UpdateChannelMessageInfo> ServerToClientUpdateChannelInfo(const protobuf::HistoryMsgIdRet& r);
    std::function<void(const std::vector<UpdateChannelMessageInfo>&)> onComplete;

private:
    NetDataWrap& wrap_;
};

class HistoryMsgHandle : public NetDataHandle {
public:
    explicit HistoryMsgHandle(NetDataWrap& wrap) : wrap_(wrap) {}
    void HandleData(const protobuf::NetMsg& m) override;
    std::map<ChannelKey, MessageSet> ServerToClientMessages(const protobuf::HistoryMsgRet& r);

private:
    NetDataWrap& wrap_;
};

class SendMessageRetHandle : public NetDataHandle {
public:
    void HandleData(const protobuf::NetMsg& m) override;
    std::function<std::int32_t(std::int32_t)> getQuasiMessageId;
};

class MessagePushHandle : public NetDataHandle {
public:
    explicit MessagePushHandle(NetDataWrap& wrap) : wrap_(wrap) {}
    void HandleData(const protobuf::NetMsg& m) override;

private:
    NetDataWrap& wrap_;
};

class SetChannelReadMarkRetHandle : public NetDataHandle {
public:
    void HandleData(const protobuf::NetMsg& m) override;
};

class ExitChannelRetHandle : public NetDataHandle {
public:
    void HandleData(const protobuf::NetMsg& m) override;
};

class JoinChannelRetHandle : public NetDataHandle {
public:
    explicit JoinChannelRetHandle(NetDataWrap& wrap) : wrap_(wrap) {}
    void HandleData(const protobuf::NetMsg& m) override;
    std::function<void(const std::string&)> PullChannelInfo;

private:
    NetDataWrap& wrap_;
};

class UserInfoChangePushHandle : public NetDataHandle {
public:
    void HandleData(const protobuf::NetMsg& m) override;
};

class UserInfoSearchHandle : public NetDataHandle {
public:
    void HandleData(const protobuf::NetMsg& m) override;
};

class MutedPushHandle : public NetDataHandle {
public:
    void HandleData(const protobuf::NetMsg& m) override;
};

class DeleteHistoryPushHandle : public NetDataHandle {
public:
    void HandleData(const protobuf::NetMsg& m) override;
};

} // namespace zq::parlo
