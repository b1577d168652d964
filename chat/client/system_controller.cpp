#include "chat/client/system_controller.h"

#include "chat/client/data/chat_data_lock.h"
#include "chat/client/data/chat_log.h"
#include "chat/client/data/data_controller.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/user_data.h"
#include "chat/client/extend_hook.h"
#include "chat/client/message_translate.h"
#include "chat/protocol/datawrap/net_data_wrap.h"

namespace zq::parlo {

namespace {
const auto kUpdateHandler =
    Delegate<void(const UpdateChannelEvent&)>::of(&SystemController::HandleUpdateChannelEvent);
const auto kCloseHandler =
    Delegate<void(const NetExceptionClosedEvent&)>::of(&SystemController::HandleNetCloseException);
bool isRedChannel(ChannelType t) { return t == ChannelType::PRIVATE_CHAT || t == ChannelType::GUILD; }
} // namespace

void SystemController::InitSystem(std::function<void(bool)> finishCallback) {
    auto user = SettingInfo::GetUserInfo();
    {
        ChatDataGuard g(ChatDataLock::Mutex());
        if (SettingInfo::AppId() == -1 || Instance().hasInit_ || !user) return;
        Instance().hasInit_ = true;
    }
    SettingData::SetChannel(ChannelKey(ChannelType::WORLD));
    UserData::SetSelfUserId(user->userId);
    CUserInfo self;
    self.userId = user->userId;
    self.userName = user->userName;
    self.avatarId = user->headPicUrl;
    if (user->extraUserInfo) self.avatarFrame = user->extraUserInfo->headBoxImageId;
    UserData::AddUserInfo(user->userId, self);
    MessageTranslate::Init(SettingInfo::AppId(), user->userId, user->language);
    NetDataWrap::Instance().SetBaseInfo(SettingInfo::GetSerUrl(), SettingInfo::AppId(), user->userId,
                                        user->serverId, LanguageName(user->language),
                                        std::move(finishCallback));
    EventManage::RegisterEvent(kUpdateHandler);
    EventManage::RegisterEvent(kCloseHandler);
    DataController::Init(NetDataWrap::Shared());
}

void SystemController::Exit() {
    EventManage::UnRegisterEvent(kUpdateHandler);
    EventManage::UnRegisterEvent(kCloseHandler);
    {
        ChatDataGuard g(ChatDataLock::Mutex());
        auto& s = Instance();
        s.channelRedDotStates_.clear();
        s.rootRedDotState_ = s.rootBlueDotState_ = false;
        s.rootRedDotMsgCount_ = s.rootBlueDotMsgCount_ = 0;
    }
    DataController::Exit();
    ChatDataGuard g(ChatDataLock::Mutex());
    Instance().hasInit_ = false;
}

bool SystemController::CheckSystemState() { return DataController::CheckDataWrapState(); }

bool SystemController::CheckRedDotState() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return Instance().rootRedDotState_;
}

bool SystemController::HasInit() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return Instance().hasInit_;
}

std::pair<int, int> SystemController::Totals() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return {Instance().rootRedDotMsgCount_, Instance().rootBlueDotMsgCount_};
}

void SystemController::RemoveOldChannelRedDotState(ChannelType type) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& m = Instance().channelRedDotStates_;
    for (auto it = m.begin(); it != m.end(); ++it)
        if (it->first.type_ == type) {
            m.erase(it);
            return;
        }
}

void SystemController::HandleUpdateChannelEvent(const UpdateChannelEvent& e) {
    const auto& info = e.channelInfo;
    if (!info.lastMessage) return;
    bool state = info.readMark < info.lastMessage->messageId && !info.lastMessage->isSendByMe;
    int count = MessageData::GetUnReadMessageCount(e.channel, info.readMark);
    ChatLog::Info(std::string("Parlo get new message count: channel= ") + ChannelTypeName(e.channel.type_) +
                  " count= " + std::to_string(count));
    HandleRedDot(e.channel, state, count);
    ExtendHook::TriggerMessagePushHook(info);
}

void SystemController::HandleRedDot(const ChannelKey& channel, bool state, int count) {
    ChatLog::Info("处理红点事件");
    int red = 0, blue = 0;
    {
        ChatDataGuard g(ChatDataLock::Mutex());
        auto& s = Instance();
        auto it = s.channelRedDotStates_.find(channel);
        // A new count is news too: a channel that stays unread while messages arrive.
        if (it != s.channelRedDotStates_.end() && it->second.state == state && it->second.count == count)
            return;
        s.channelRedDotStates_[channel] = {state, count};
        for (const auto& [key, dot] : s.channelRedDotStates_) {
            if (isRedChannel(key.type_)) {
                red += dot.count;
            } else {
                int atMe = 0;
                if (auto set = MessageData::TryGetAtMeMessage(key)) atMe = static_cast<int>(set->size());
                atMe = std::min(atMe, dot.count);
                red += atMe;
                blue += dot.count - atMe;
            }
        }
        s.rootRedDotMsgCount_ = red;
        s.rootBlueDotMsgCount_ = blue;
        s.rootRedDotState_ = red > 0;
        s.rootBlueDotState_ = blue > 0;
    }
    ChatLog::Info("更新红点状态");
    ExtendHook::HandleRedDotEvent(red, blue);
}

void SystemController::HandleNetCloseException(const NetExceptionClosedEvent&) {
    DataController::CheckDataWrapState();
}

} // namespace zq::parlo
