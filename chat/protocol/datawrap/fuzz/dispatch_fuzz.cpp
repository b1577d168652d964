// Random envelopes through the real dispatch into the stores: nothing may
// crash, and every failure is the handler's own report.
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/user_data.h"
#include "chat/protocol/datawrap/net_data_wrap.h"
#include "platform/base/log.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zq::parlo;
    static bool once = [] {
        zq::EngineLog::instance().setConsole(false);
        auto& w = NetDataWrap::Instance();
        w.SetBaseInfo("ws://127.0.0.1:1/", 9, 42, 1, "EN", nullptr);
        w.RegisterDataHandle();
        UserData::SetSelfUserId(42);
        return true;
    }();
    (void)once;
    if (size < 1) return 0;
    static const char* names[] = {
        "LoginResultPush", "InitPush",          "ConfigRet",          "HistoryMsgIdRet",
        "HistoryMsgRet",   "SendMessageRet",    "NewMessagePush",     "SetChannelReadMarkRet",
        "ExitChannelRet",  "JoinChannelRet",    "UserInfoChangePush", "UserInfoRet",
        "MutedPush",       "DeleteHistoryPush", "AnotherLoginPush"};
    protobuf::NetMsg m;
    m.set_msgid(names[data[0] % (sizeof(names) / sizeof(names[0]))]);
    m.set_msgdata(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    m.set_reqid(static_cast<int>(size % 7));
    try {
        NetDataWrap::Instance().Dispatch(m);
    } catch (const std::runtime_error&) {
        // A payload that does not parse: the connection logs it and goes on.
    }
    if (MessageData::PendingCount() > 0 || SettingData::GetTotalChannelInfos().size() > 64) {
        MessageData::Clear();
        SettingData::Clear();
    }
    return 0;
}
