#pragma once
#include "chat/client/data/chat_events.h"

#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace zq::parlo {

// The channel panel's hand-over from the threads that send channel events to
// its frame step, shared so a sender never reaches a destroyed panel. Adds
// and refreshes of one channel coalesce: the newest record wins (a refresh
// keeps a move-up asked by any of them), in the order the channels first
// came; a deletion drops what came for the channel before it. One lock,
// held only while storing or taking.
class ChannelEventQueue {
public:
    struct Pending {
        std::optional<std::map<ChannelKey, CChannelInfo>> init;
        std::vector<AddNewChannelEvent> adds;
        std::vector<UpdateChannelEvent> updates;
        std::vector<ChannelKey> deletes;
        bool switchChannel = false;
        bool empty() const {
            return !init && adds.empty() && updates.empty() && deletes.empty() && !switchChannel;
        }
    };

    void init(std::map<ChannelKey, CChannelInfo> channels);
    void add(const AddNewChannelEvent& e);
    void update(const UpdateChannelEvent& e);
    void remove(const ChannelKey& channel);
    void switchChannel();
    // Everything stored since the last take.
    Pending take();
    void close();

private:
    std::mutex mu_;
    Pending pending_;
    bool closed_ = false;
};

} // namespace zq::parlo
