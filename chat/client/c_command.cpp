/*
 * Turns chat actions into calls on the shared data layer. A command takes its arguments when it is
 * constructed and does its work in execute(), which for sending, history and read marks simply
 * forwards to DataController. Outgoing text has its sprite tags rewritten at construction, so
 * execute() sends text that is already converted. The two test commands build demo data instead,
 * one keeping a message to itself and the other starting the chat with a made-up user.
 */
#include "chat/client/c_command.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/data/data_controller.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/user_data.h"
#include "chat/client/extend_call.h"
#include "chat/client/extend_hook.h"
#include "chat/client/extend_interface.h"

#include <charconv>
#include <vector>

namespace zq::parlo {

MessageSet CCommand::GetMessage() { return MessageData::GetMessageData(); }

// quasiMessageId_ keeps its default of -1 here, and that is what makes execute() send a new
// message.
SendChatMessage::SendChatMessage(ChannelKey channel, const std::string& message, MessageType type,
                                 std::shared_ptr<const MessageExtra> extra)
    : channel_(std::move(channel)), message_(HandleMessage(message)), type_(type), extra_(std::move(extra)) {}

// The id must not be -1, because execute() reads that value as "new message" and would ignore the
// id.
SendChatMessage::SendChatMessage(std::int32_t quasiMessageId) : quasiMessageId_(quasiMessageId) {}

void SendChatMessage::execute() {
    if (quasiMessageId_ != -1) {
        DataController::ReSendChatMessage(quasiMessageId_);
        sentId_ = quasiMessageId_;
    } else {
        sentId_ = DataController::SendChatMessage(channel_, message_, type_, extra_);
    }
}

// Splits the text at each "<sprite=" and rebuilds it piece by piece. "hi <sprite=4>!" splits into
// "hi " and "4>!"; the second piece gives the number 4 and the rest "!", so the result is "hi
// [emoji_icon_5]!".
std::string SendChatMessage::HandleMessage(const std::string& message) {
    const std::string tag = "<sprite=";
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (auto p = message.find(tag); p != std::string::npos; p = message.find(tag, start)) {
        pieces.push_back(message.substr(start, p - start));
        start = p + tag.size();
    }
    pieces.push_back(message.substr(start));
    if (pieces.size() == 1) return message;
    std::string out = pieces[0];
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const auto& piece = pieces[i];
        auto close = piece.find('>');
        if (close == std::string::npos) {
            // The split removed the tag, so it is put back in front of the piece.
            out += tag + piece; // no closing '>': kept as typed
            continue;
        }
        auto number = piece.substr(0, close);
        // If the number is blank, both searches find nothing and n becomes empty, which the check
        // below rejects.
        auto b = number.find_first_not_of(" \t"), e = number.find_last_not_of(" \t");
        std::string n = b == std::string::npos ? "" : number.substr(b, e - b + 1);
        // std::from_chars does not accept a leading plus sign, so one is removed: "+4" reads as 4,
        // while "++4" is still rejected.
        if (!n.empty() && n[0] == '+') n.erase(0, 1);
        std::int16_t k = 0;
        auto [p, ec] = std::from_chars(n.data(), n.data() + n.size(), k);
        // Comparing p with the end rejects trailing characters such as "4x", and ec catches values
        // outside 16 bits such as 40000. One bad number returns the whole original message,
        // dropping the tags already converted.
        if (n.empty() || ec != std::errc() || p != n.data() + n.size()) {
            ChatLog::Warning("replace text sprite error: \"" + number + "\" is not a sprite number");
            return message;
        }
        out += "[emoji_icon_" + std::to_string(k + 1) + "]" + piece.substr(close + 1);
    }
    return out;
}

void PullHistoryMsg::execute() { DataController::PullHistoryMessage(channel_, isGetTop_, msg_); }

void SetChannelReadMark::execute() { DataController::SetChannelReadMark(channel_, readMark_, true); }

// The number shares the first line with the letters: DemoText(100, 2) gives "100" and 40 letters,
// a line break, then 40 more, 84 characters in all. With zero lines only the number is left.
std::string TestSendMessage::DemoText(int number, int lines) {
    std::string text = std::to_string(number);
    for (int i = 0; i < lines; ++i) {
        if (i > 0) text += '\n';
        text += std::string(40, 'k');
    }
    return text;
}

void TestSendMessage::execute() {
    messages_.push_back(
        CMessage::Pending(DemoText(100, 2), 100, 100, ChannelKey(ChannelType::WORLD), MessageType::Text));
}

void TestInitData::execute() {
    for (int i = 0; i < 3; ++i) {
        CUserInfo u;
        u.userId = i;
        u.userName = "test";
        u.avatarId = std::to_string(i + 1);
        UserData::AddUserInfo(i, u);
    }
    SettingData::SetChannel(ChannelKey(ChannelType::WORLD));
    UserInfo user;
    user.userId = 20094;
    user.userName = "成都市吃的啥";
    user.headPicUrl = "1";
    user.level = 1;
    user.language = Language::ZH_CN;
    user.serverId = 1;
    user.extraUserInfo = UserExtraInfo{};
    GameConfigInfo config;
    config.internalType = 2;
    config.chatServerType = 1;
    ExtendInterface::Init(10061, user, config, [](bool ok) {
        ChatLog::Info(std::string("Init Finish: ") + (ok ? "True" : "False"));
    });
    ExtendHook::RegisterGetKeyboardHeight(
        [] { return static_cast<float>(ExtendCall::GetKeyboardHeight(false)); });
    ExtendHook::RegisterGuildInviteHook([](const std::string& s) { ChatLog::Debug(s); });
    ExtendHook::RegisterCommonUIEventHook([](const std::string& s) { ChatLog::Debug(s); });
    ExtendHook::RegisterRedDotEvent([](int red, int blue) {
        ChatLog::Info("test reddot: " + std::to_string(red) + "  " + std::to_string(blue));
    });
    ExtendCall::TestInitMultiLanguage();
}

} // namespace zq::parlo
