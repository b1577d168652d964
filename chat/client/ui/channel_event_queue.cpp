/*
 * Gathers channel events from other threads into one pending batch that take() hands over whole.
 * Once close() has run, the batch is dropped and later events are ignored.
 */
#include "chat/client/ui/channel_event_queue.h"

namespace zq::parlo {

// A second list before the next take replaces the first; adds and updates already stored stay.
void ChannelEventQueue::init(std::map<ChannelKey, CChannelInfo> channels) {
    std::lock_guard lk(mu_);
    if (!closed_) pending_.init = std::move(channels);
}

void ChannelEventQueue::add(const AddNewChannelEvent& e) {
    std::lock_guard lk(mu_);
    if (closed_) return;
    for (auto& a : pending_.adds)
        if (a.newChannelKey == e.newChannelKey) {
            a.channelInfo = e.channelInfo;
            return;
        }
    pending_.adds.push_back(e);
}

void ChannelEventQueue::update(const UpdateChannelEvent& e) {
    std::lock_guard lk(mu_);
    if (closed_) return;
    for (auto& u : pending_.updates)
        if (u.channel == e.channel) {
            u.channelInfo = e.channelInfo;
            // A refresh with move-up followed by one without leaves a single entry with the newer
            // record and move-up still set.
            u.shouldMoveUp = u.shouldMoveUp || e.shouldMoveUp;
            return;
        }
    pending_.updates.push_back(e);
}

void ChannelEventQueue::remove(const ChannelKey& channel) {
    std::lock_guard lk(mu_);
    if (closed_) return;
    // Deletions are applied first in the step: what came for the channel
    // before its deletion must not bring its row back.
    std::erase_if(pending_.adds, [&](const AddNewChannelEvent& a) { return a.newChannelKey == channel; });
    std::erase_if(pending_.updates, [&](const UpdateChannelEvent& u) { return u.channel == channel; });
    // An add that comes after this point is kept, so the channel can be deleted and created again
    // within one batch.
    pending_.deletes.push_back(channel);
}

void ChannelEventQueue::switchChannel() {
    std::lock_guard lk(mu_);
    if (!closed_) pending_.switchChannel = true;
}

ChannelEventQueue::Pending ChannelEventQueue::take() {
    std::lock_guard lk(mu_);
    Pending out = std::move(pending_);
    // Moving leaves the switchChannel flag and an engaged init in place, so without this reset the
    // next take would deliver them again.
    pending_ = Pending{};
    return out;
}

void ChannelEventQueue::close() {
    std::lock_guard lk(mu_);
    closed_ = true;
    pending_ = Pending{};
}

} // namespace zq::parlo
