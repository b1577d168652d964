/*
 * Keeps each channel's messages in ordered sets and reports changes in the selected channel as
 * UpdateMessageEvent. An own message starts in quasiMessageData_ and totalQuasiMessage_, which
 * share one object, and UpdateQuasiMessageData moves it to messageData_ under its server id.
 * Received messages enter through addInner, which drops blocked senders and duplicates. Public
 * operations call each other and send events with the data lock held, so that lock must allow
 * nesting on one thread, and handlers run under it.
 */
#include "chat/client/data/message_data.h"

#include "chat/client/data/chat_data_lock.h"
#include "chat/client/data/chat_log.h"
#include "chat/client/data/data_controller.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/user_data.h"

#include <iterator>
#include <vector>

namespace zq::parlo {

namespace {
// Last in set order; null for an empty set, where dereferencing rbegin would be undefined.
MessagePtr newest(const MessageSet& s) { return s.empty() ? nullptr : *s.rbegin(); }
} // namespace

void MessageData::send(UpdateMessageEvent& e) {
    // User records are looked up from the event's messages, so callers must have filled e.messages
    // completely before calling this.
    e.userInfos = UserData::GetUserInfo(e.messages);
    EventManage::SendEvent(e);
}

bool MessageData::FilterBlackUserMessage(const CMessage& m) { return UserData::IsBlack(m.sendId); }

void MessageData::trySetAtMe(const ChannelKey& channel, const MessagePtr& m) {
    if (!m->messageExtra || !m->messageExtra->atInfos) return;
    auto info = SettingData::TryGetChannelInfo(channel);
    if (!info) return;
    auto self = UserData::SelfUserId();
    bool mentioned = false;
    for (const auto& a : *m->messageExtra->atInfos) mentioned = mentioned || a.userId == self;
    // Mentions at or below the read mark are not recorded: with a mark of 50, message 50 is
    // skipped and 51 is kept.
    if (!mentioned || info->readMark >= m->messageId) return;
    // Holds the same object as the channel's set, not a copy.
    atMeMessages_[channel].insert(m);
}

// Blocked senders are erased from incoming itself, so an event built from it later carries none of
// them. The result counts only what was newly stored: of 5 messages with 1 blocked and 2 already
// held, incoming keeps 4 and the result is 2.
int MessageData::addInner(const ChannelKey& channel, MessageSet& incoming) {
    for (auto it = incoming.begin(); it != incoming.end();)
        it = FilterBlackUserMessage(**it) ? incoming.erase(it) : std::next(it);
    ChatLog::Debug(std::string(ChannelTypeName(channel.type_)) + ": " + std::to_string(incoming.size()));
    int n = 0;
    for (const auto& m : incoming)
        if (addInner(channel, m)) ++n;
    return n;
}

bool MessageData::addInner(const ChannelKey& channel, const MessagePtr& m) {
    if (FilterBlackUserMessage(*m)) return false;
    // Creates the channel's entry with its first message.
    auto& c = messageData_[channel];
    // One server id once per channel, whatever its time stamp.
    if (m->messageId != 0 && c.ids.count(m->messageId)) return false;
    // The set may refuse a message that its order treats as equal to a held one. The id is
    // recorded only after a successful insert, so ids never names a message the set lacks. Id 0 is
    // not recorded, which leaves such messages to the set's order alone.
    if (!c.set.insert(m).second) return false;
    if (m->messageId != 0) c.ids.insert(m->messageId);
    trySetAtMe(channel, m);
    return true;
}

MessageSet MessageData::GetMessageData() {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    return CloneSet(s.messageData_[SettingData::SelectChannel()].set);
}

std::pair<MessageSet, MessagePtr> MessageData::GetFirstScreenMessageData() {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.messageData_.find(SettingData::SelectChannel());
    if (it == s.messageData_.end()) return {};
    const auto& set = it->second.set;
    if (static_cast<int>(set.size()) <= MAX_COUNT_ONE_TIME) return {CloneSet(set), nullptr};
    // One element before the page becomes the marker. With 25 messages, start is position 4 and
    // the page holds 5 to 24; a later upward pull begins with the marker itself. With 20 or fewer,
    // the whole set is returned and the null marker says nothing older is held.
    auto start = std::prev(set.end(), MAX_COUNT_ONE_TIME + 1);
    MessagePtr marker = CloneMessage(**start);
    MessageSet page;
    for (auto i = std::next(start); i != set.end(); ++i) page.insert(CloneMessage(**i));
    return {page, marker};
}

// Serves one page of stored history around msg. True means the store had something, even if the
// channel is not selected and no event went out; false tells PullHistoryMessage to ask the
// network.
bool MessageData::CheckAndUpdateMessage(const ChannelKey& channel, bool isGetTop, const MessagePtr& msg,
                                        bool getAll) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    if (!msg) return false;
    auto it = s.messageData_.find(channel);
    if (it == s.messageData_.end()) return false;
    const auto& set = it->second.set;
    // One element more than a page tells whether another page follows; the
    // rest of a long history is not walked.
    const std::size_t most = getAll ? set.size() : static_cast<std::size_t>(MAX_COUNT_ONE_TIME) + 1;
    std::vector<MessagePtr> range;
    if (isGetTop) {
        // upper_bound puts msg itself into the range. With positions 0 to 49 and msg at 30, the
        // walk back takes 10 to 30, which is 21 elements.
        const auto end = set.upper_bound(msg);
        auto first = end;
        for (std::size_t n = 0; first != set.begin() && n < most; ++n) --first;
        range.assign(first, end);
    } else {
        for (auto i = set.lower_bound(msg); i != set.end() && range.size() < most; ++i) range.push_back(*i);
    }
    if (range.empty()) return false;
    MessagePtr next;
    std::vector<MessagePtr> page = range;
    // The element farthest from msg is cut off and becomes the start of the next pull. In the
    // example above, the page is 11 to 30 and next is 10, so no message is skipped or shown twice.
    // A null next means the store holds no more in this direction.
    if (static_cast<int>(range.size()) > MAX_COUNT_ONE_TIME && !getAll) {
        if (isGetTop) {
            page.assign(range.end() - (MAX_COUNT_ONE_TIME + 1), range.end());
            next = page.front();
            page.erase(page.begin());
        } else {
            page.assign(range.begin(), range.begin() + (MAX_COUNT_ONE_TIME + 1));
            next = page.back();
            page.pop_back();
        }
    }
    if (channel == SettingData::SelectChannel()) {
        UpdateMessageEvent e;
        e.channel = channel;
        for (const auto& m : page) e.messages.insert(CloneMessage(*m));
        e.newMessageCount = static_cast<int>(page.size());
        e.isHistoryMsg = isGetTop;
        e.isPushNewMessage = !isGetTop;
        e.isFromLocal = true;
        e.nextPullStart = next ? CloneMessage(*next) : nullptr;
        s.send(e);
    }
    return true;
}

// Counts messages above the mark, leaving out broadcasts and those whose sender id is zero or
// negative. With ids 8, 9 and 10 from ordinary senders and a mark of 8, the result is 2.
std::int32_t MessageData::GetUnReadMessageCount(const ChannelKey& channel, std::int64_t readMark) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.messageData_.find(channel);
    if (it == s.messageData_.end()) return 0;
    std::int32_t n = 0;
    for (const auto& m : it->second.set)
        if (m->messageId > readMark && m->sendId > 0 && m->messageType != MessageType::Broadcast) ++n;
    return n;
}

std::int64_t MessageData::GetFirstMessageId(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.messageData_.find(channel);
    // An unknown channel and an empty one both give -1.
    if (it == s.messageData_.end() || it->second.set.empty()) return -1;
    return (*it->second.set.begin())->messageId;
}

std::optional<CMessage> MessageData::TryGetQuasiMessageData(std::int32_t id) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.totalQuasiMessage_.find(id);
    if (it == s.totalQuasiMessage_.end()) return std::nullopt;
    // Returned by value, so the caller can go on using it after the lock is released.
    return *it->second;
}

std::optional<MessageSet> MessageData::TryGetAtMeMessage(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.atMeMessages_.find(channel);
    if (it == s.atMeMessages_.end()) return std::nullopt;
    return CloneSet(it->second);
}

bool MessageData::HasAtMeMessage(const ChannelKey&) {
    ChatDataGuard g(ChatDataLock::Mutex());
    for (const auto& [k, v] : Instance().atMeMessages_)
        if (!v.empty()) return true;
    return false;
}

MessageSet MessageData::ChannelMessages(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    // Uses find rather than the index operator, so asking about an unknown channel does not create
    // an entry.
    auto it = s.messageData_.find(channel);
    return it == s.messageData_.end() ? MessageSet{} : CloneSet(it->second.set);
}

PendingSet MessageData::ChannelPendingMessages(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    PendingSet out;
    auto it = s.quasiMessageData_.find(channel);
    if (it != s.quasiMessageData_.end())
        for (const auto& m : it->second) out.insert(CloneMessage(*m));
    return out;
}

std::size_t MessageData::PendingCount() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return Instance().totalQuasiMessage_.size();
}

void MessageData::AddMessageData(const std::map<ChannelKey, MessageSet>& channels) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    // A clear requested through SetDelayClear happens only now, so the old messages stay readable
    // until their replacement arrives. Pending sends are dropped with them.
    if (s.delayClear_) Clear();
    for (const auto& [channel, set] : channels) AddMessageData(channel, set, true);
    // Set after the loop, because the event for the selected channel reads it: the first batch
    // after a clear must still tell the views to drop their old content.
    s.hasInit_ = true;
}

void MessageData::AddMessageData(const ChannelKey& channel, const MessageSet& messages, bool shouldTrigger) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    // The store keeps its own objects; the caller's set stays the caller's.
    MessageSet incoming = CloneSet(messages);
    int n = s.addInner(channel, incoming);
    // A batch that brought nothing new sends no event and leaves the channel's last message alone.
    if (n == 0) return;
    if (shouldTrigger && channel == SettingData::SelectChannel()) {
        UpdateMessageEvent e;
        e.channel = channel;
        e.newMessageCount = n;
        e.messages = CloneSet(incoming);
        e.isHistoryMsg = true;
        e.shouldClearOld = !s.hasInit_;
        s.send(e);
    }
    // Taken from the whole store rather than the batch, since a batch of history may be older than
    // what is already held.
    SettingData::UpdateChannelLastMessage(channel, newest(s.messageData_[channel].set), true);
}

void MessageData::AddMessageData(const ChannelKey& channel, const CMessage& message) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto m = CloneMessage(message);
    if (!s.addInner(channel, m)) return;
    if (channel == SettingData::SelectChannel()) {
        UpdateMessageEvent e;
        e.channel = channel;
        e.newMessageCount = 1;
        e.isPushNewMessage = true;
        const auto& set = s.messageData_[channel].set;
        // The event starts at the new message and includes everything sorted behind it, so a late
        // arrival that lands in the middle brings the rest of the list along. newMessageCount
        // stays 1.
        for (auto i = set.find(m); i != set.end(); ++i) e.messages.insert(CloneMessage(**i));
        s.send(e);
    }
    SettingData::UpdateChannelWithNewMessagePush(channel, m);
}

void MessageData::AddQuasiMessageData(const ChannelKey& channel, const CMessage& message) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto m = CloneMessage(message);
    auto& pending = s.quasiMessageData_[channel];
    pending.insert(m);
    // The index and the channel's set share this object, so a state change made through the id
    // shows in both.
    s.totalQuasiMessage_[m->quasiMessageId] = m;
    if (channel == SettingData::SelectChannel()) {
        UpdateMessageEvent e;
        e.channel = channel;
        e.newMessageCount = 1;
        e.isQuasiMessage = true;
        e.messages.insert(std::make_shared<CMessage>(CMessage::CopyOf(**pending.rbegin())));
        s.send(e);
    }
}

// Turns a pending message into a confirmed one. The id leaves the index at once, so a repeated
// confirmation finds nothing and returns.
void MessageData::UpdateQuasiMessageData(std::int32_t quasiMessageId, std::int64_t serMessageId,
                                         std::int64_t) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.totalQuasiMessage_.find(quasiMessageId);
    if (it == s.totalQuasiMessage_.end()) return;
    MessagePtr m = it->second;
    s.totalQuasiMessage_.erase(it);
    ChannelKey channel = m->channelKey;
    auto pit = s.quasiMessageData_.find(channel);
    if (pit == s.quasiMessageData_.end()) return;
    // Removed before its fields change: altering a field that the set's order depends on would
    // leave an element the set could no longer find.
    pit->second.erase(m);
    m->messageId = serMessageId;
    m->isQuasiMessage = false;
    m->sendFailed = false;
    MessageSet one{m};
    // If the server's copy with this id is already stored, addInner refuses this one and the
    // stored copy stays.
    s.addInner(channel, one);
    SettingData::UpdateChannelInfo(channel, serMessageId);
    const auto& set = s.messageData_[channel].set;
    auto last = newest(set);
    // Sending counts as having read the channel, so the mark moves to the newest stored message:
    // if 120 is confirmed while 125 is the newest, it becomes 125. The server is told as well.
    // DataController takes its own mutex here under the data lock; it never holds that mutex while
    // calling a store, so the two cannot block each other.
    DataController::SetChannelReadMark(channel, last ? last->messageId : serMessageId, false);
    SettingData::UpdateChannelLastMessage(channel, newest(s.messageData_[channel].set), true);
    if (channel == SettingData::SelectChannel()) {
        UpdateMessageEvent e;
        e.channel = channel;
        const auto& cs = s.messageData_[channel].set;
        // Sends the confirmed messages from this one onward, then adds the pending ones with a
        // later time stamp, which together form the tail of the list that may have changed.
        for (auto i = cs.lower_bound(m); i != cs.end(); ++i) e.messages.insert(CloneMessage(**i));
        auto pq = s.quasiMessageData_.find(channel);
        if (pq != s.quasiMessageData_.end())
            for (const auto& q : pq->second)
                if (q->timeStamp > m->timeStamp) e.messages.insert(CloneMessage(*q));
        s.send(e);
    }
    // Looked up again because handlers run inside send and may have added to or erased this
    // channel's pending set. An empty set is dropped.
    auto again = s.quasiMessageData_.find(channel);
    if (again != s.quasiMessageData_.end() && again->second.empty()) s.quasiMessageData_.erase(again);
}

void MessageData::SetSendMessageErrorState(std::int32_t quasiMessageId, bool state) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    auto it = s.totalQuasiMessage_.find(quasiMessageId);
    if (it == s.totalQuasiMessage_.end()) return;
    MessagePtr m = it->second;
    auto pit = s.quasiMessageData_.find(m->channelKey);
    if (pit == s.quasiMessageData_.end()) return;
    // Changes the shared object in place, so a copy taken later by pending id carries the new
    // state too.
    m->sendFailed = state;
    if (m->channelKey == SettingData::SelectChannel()) {
        UpdateMessageEvent e;
        e.channel = m->channelKey;
        // The event holds this message, the pending ones after it and the confirmed ones with a
        // later time stamp. The backward walk below stops at the first message that is not later,
        // so it relies on newer ones standing at the end.
        for (auto i = pit->second.find(m); i != pit->second.end(); ++i) e.messages.insert(CloneMessage(**i));
        auto cit = s.messageData_.find(m->channelKey);
        if (cit != s.messageData_.end())
            for (auto i = cit->second.set.rbegin();
                 i != cit->second.set.rend() && (*i)->timeStamp > m->timeStamp; ++i)
                e.messages.insert(CloneMessage(**i));
        s.send(e);
    }
}

void MessageData::SetReSendQuasiMessageState(std::int32_t quasiMessageId) {
    SetSendMessageErrorState(quasiMessageId, false);
}

void MessageData::RemoveChannelMessageData(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    // Only confirmed messages go; pending sends and mentions of the channel stay. The event then
    // carries no messages, just the order to clear the view.
    if (s.messageData_.erase(channel) == 0) return;
    if (channel == SettingData::SelectChannel()) {
        UpdateMessageEvent e;
        e.channel = channel;
        e.shouldClearOld = true;
        s.send(e);
    }
}

void MessageData::RemoveAtMeMessage(const ChannelKey& channel) {
    ChatDataGuard g(ChatDataLock::Mutex());
    Instance().atMeMessages_.erase(channel);
}

// Sends the full content of the selected channel, confirmed and pending, to replace what the view
// shows. The selection is read from SettingData, so it must already have changed when this is
// called.
void MessageData::HandleSwitchChannel() {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    ChannelKey channel = SettingData::SelectChannel();
    UpdateMessageEvent e;
    e.channel = channel;
    e.messages = CloneSet(s.messageData_[channel].set);
    auto pit = s.quasiMessageData_.find(channel);
    if (pit != s.quasiMessageData_.end())
        for (const auto& q : pit->second) e.messages.insert(CloneMessage(*q));
    e.newMessageCount = static_cast<int>(e.messages.size());
    e.shouldClearOld = true;
    s.send(e);
}

void MessageData::SetDelayClear() {
    ChatDataGuard g(ChatDataLock::Mutex());
    // Only sets the flag; the next AddMessageData for a map of channels acts on it.
    Instance().delayClear_ = true;
}

bool MessageData::DelayClear() {
    ChatDataGuard g(ChatDataLock::Mutex());
    return Instance().delayClear_;
}

void MessageData::Clear() {
    ChatDataGuard g(ChatDataLock::Mutex());
    auto& s = Instance();
    s.messageData_.clear();
    s.quasiMessageData_.clear();
    s.totalQuasiMessage_.clear();
    s.atMeMessages_.clear();
    // With this reset, the next batch makes the views drop their old content; Clear itself sends
    // no event.
    s.hasInit_ = false;
    // Also cancels a delayed clear, which would otherwise wipe messages stored after this one.
    s.delayClear_ = false;
}

} // namespace zq::parlo
