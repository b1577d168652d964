#pragma once
#include "chat/client/data/c_message.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zq::parlo {

// A user action captured with its arguments and run at once.
class CCommand {
public:
    virtual ~CCommand() = default;
    virtual void execute() = 0;
    static MessageSet GetMessage();
};

// Sends a new message (emoji tags of the input field become message codes) or
// re-sends a pending one.
class SendChatMessage : public CCommand {
public:
    SendChatMessage(ChannelKey channel, const std::string& message, MessageType type,
                    std::shared_ptr<const MessageExtra> extra);
    explicit SendChatMessage(std::int32_t quasiMessageId);
    void execute() override;
    // "<sprite=n>" becomes "[emoji_icon_n+1]"; an unreadable number leaves the text as typed.
    static std::string HandleMessage(const std::string& message);
    const std::string& message() const { return message_; }
    std::int32_t lastQuasiMessageId() const { return sentId_; }

private:
    ChannelKey channel_;
    std::string message_;
    std::int32_t quasiMessageId_ = -1;
    MessageType type_ = MessageType::Text;
    std::shared_ptr<const MessageExtra> extra_;
    std::int32_t sentId_ = 0;
};

class PullHistoryMsg : public CCommand {
public:
    PullHistoryMsg(ChannelKey channel, bool isGetTop, MessagePtr msg)
        : channel_(std::move(channel)), isGetTop_(isGetTop), msg_(std::move(msg)) {}
    void execute() override;

private:
    ChannelKey channel_;
    bool isGetTop_;
    MessagePtr msg_;
};

class SetChannelReadMark : public CCommand {
public:
    SetChannelReadMark(ChannelKey channel, std::int64_t readMark)
        : channel_(std::move(channel)), readMark_(readMark) {}
    void execute() override;

private:
    ChannelKey channel_;
    std::int64_t readMark_;
};

// Developer stand-ins that nothing makes: the first two do nothing.
class SetChannel : public CCommand {
public:
    void execute() override {}
};

class InitData : public CCommand {
public:
    void execute() override {}
};

// Makes one pending demo message and keeps it to itself: no store, no send.
class TestSendMessage : public CCommand {
public:
    void execute() override;
    const std::vector<CMessage>& messages() const { return messages_; }
    // The demo text: the number followed by the letter k over the given lines.
    static std::string DemoText(int number, int lines);

private:
    std::vector<CMessage> messages_;
};

// Fills demo data and starts the chat with a test user (a developer hook).
class TestInitData : public CCommand {
public:
    void execute() override;
};

} // namespace zq::parlo
