#pragma once
#include "tools/chat_peer/chat_peer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace zq::tools {

// A small chat service on the peer: after the login it pushes its channel
// list, and it answers the configuration, id-list, history, send, join,
// read-mark and user requests from its own channels and messages; the test
// or the demo pushes messages, mutes and history deletions, and drops the
// connection. It also answers POST /translate.
class ChatService {
public:
    struct Channel {
        std::string id; // wire id ("C9_1", "P9_5_42", a language id)
        int type = 1;
        std::string name;
        std::int64_t readMark = 0;
    };
    struct Message {
        std::int64_t id = 0;
        std::int64_t time = 0;
        std::int64_t sender = 0;
        std::string content;
        int type = 1; // wire message type
        // A serialised MessageExtraInfo (red packets, land rescues,
        // invitations, broadcasts' words); empty: the message has none.
        std::string extra = {};
    };
    struct User {
        std::int64_t id = 0;
        std::string name;
        std::string headPic;
    };
    struct Options {
        std::vector<Channel> channels;
        std::vector<User> users;
        bool refuseSends = false;
        // Translation answer: HTTP status, "code" and the first text (none: empty data).
        int translateStatus = 200;
        std::string translateCode = "suc";
        std::vector<std::string> translateTexts = {"translated"};
    };

    explicit ChatService(Options options);
    ~ChatService();

    std::string url() const { return peer_->url(); }
    ChatPeer& peer() { return *peer_; }

    // Stored messages; ids are given in order from 1000 when 0.
    std::int64_t AddMessage(const std::string& channelId, Message m);
    // Stores and pushes a new message to every open session.
    std::int64_t PushMessage(const std::string& channelId, std::int64_t sender, const std::string& content);
    std::int64_t PushMessage(const std::string& channelId, Message m);
    void PushMute(std::int64_t uid, std::int64_t duration);
    void PushDeleteHistory(std::int64_t uid, std::int64_t time);
    void SetTranslate(int status, std::string code, std::vector<std::string> texts);
    std::vector<std::string> TranslateBodies() const;
    std::vector<std::string> TranslateTargets() const;

private:
    std::vector<ChatPeer::Step> onLogin();
    std::vector<ChatPeer::Step> respond(const std::string& msgId, const std::string& data, int reqId);
    std::pair<int, std::string> translate(const std::string& target, const std::string& body);

    mutable std::mutex mu_;
    Options options_;
    std::map<std::string, std::vector<Message>> messages_;
    std::int64_t nextId_ = 1000;
    std::vector<std::string> translateBodies_, translateTargets_;
    std::unique_ptr<ChatPeer> peer_;
};

} // namespace zq::tools
