#pragma once
#include "chat/client/data/data_wrap_interface.h"
#include "chat/client/data/update_channel_message_info.h"
#include "chat/protocol/datawrap/net_channel_type.h"
#include "chat/protocol/datawrap/net_data_handles.h"
#include "chat/protocol/schema/msg-wrapper.pb.h"
#include "core/common/zq_singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zq::parlo {

// The chat's message layer: the data layer's operations as requests, the
// received envelopes dispatched by name to their handlers, the server-id and
// request-id maps (each under its own lock), paging and reconnection.
class NetDataWrap : public DataWrapInterface, public ZqSingleton<NetDataWrap> {
    friend class ZqSingleton<NetDataWrap>;
    NetDataWrap() = default;

public:
    static constexpr int FIRST_SCREEN_MESSAGE_COUNT = 20;
    using InitFinishCallback = std::function<void(bool)>;

    // The data layer's view of the one instance (not owning).
    static std::shared_ptr<DataWrapInterface> Shared();

    void SetBaseInfo(std::string url, std::int32_t appId, std::int64_t userId, std::int32_t serverId,
                     std::string defaultLang, InitFinishCallback initFinishCallback);

    void Init() override;
    void InitConnection();
    void SendUserConfig() override;
    bool CheckState() override;
    void SendChatMessage(const ChannelKey& channel, const std::string& content, std::int32_t quasiMessageId,
                         MessageType messageType, std::shared_ptr<const MessageExtra> extra) override;
    void PullHistoryMessage(const ChannelKey& channel) override;
    void SetChannelReadMark(const ChannelKey& channel, std::int64_t readMark) override;
    void ExitChannel(const ChannelKey& channel) override;
    void Exit() override;
    void JoinChannel(const ChannelKey& channel) override;
    void ModifyChannelInfo(const ChannelBaseInfo& info) override;
    void SearchUserInfo(std::int64_t userId) override;

    void RegisterDataHandle();
    // The receiver given to the connection; runs on its network thread.
    void Dispatch(const protobuf::NetMsg& netMsg);
    std::vector<std::string> HandlerNames() const;

    std::optional<ChannelKey> GetClientChannelKey(const std::string& channelId) const;
    void UpdateServerToClientKey(const std::map<std::string, ChannelKey>& map);
    std::pair<std::string, NetChannelType> ChannelKeyToServerId(const ChannelKey& channel) const;
    std::int32_t GetQuasiMessageId(std::int32_t reqId) const;
    std::size_t ServerIdCount() const;

    void pullTotalChannelInfo();
    void pullChannelInfo(const std::string& channelId);
    void PullFirstScreenMessage(const std::vector<UpdateChannelMessageInfo>& list);
    // True once for the history reply that refills the stores after a reconnection.
    bool TakeRefill(std::int32_t reqId);

    struct BaseInfo {
        std::string url;
        std::int32_t appId = 0;
        std::int64_t userId = 0;
        std::int32_t serverId = 0;
        std::string defaultLang;
        InitFinishCallback initFinishCallback;
    };
    BaseInfo Base() const;

private:
    int send(const std::string& bytes, const std::string& typeName);

    std::vector<std::pair<std::string, std::unique_ptr<NetDataHandle>>> handles_;
    UserConfigHandle* userConfig_ = nullptr;

    mutable std::mutex serverIdMu_;
    std::map<std::string, ChannelKey> serverChannelIdToChannelKey_;
    mutable std::mutex reqMu_;
    std::map<std::int32_t, std::int32_t> netReqIdToQuasiMessageId_;

    std::mutex refillMu_;
    bool reconnected_ = false;
    std::set<std::int32_t> refillReqIds_;

    mutable std::mutex baseMu_;
    BaseInfo base_;
};

} // namespace zq::parlo
