/*
 * Draws chat messages into a bounded pool of rows, reusing rows instead of creating one per
 * message. update starts DrawPass, a routine that takes queued events one at a time, prepares
 * pivot and padding, and lets DrawMessages fill rows obtained from GetMessageEle. In totalEle_ the
 * first showEleCount_ entries are the visible rows in display order and the hidden ones follow.
 * Rows recycled at one end are replaced by padding of the same height, and showTop and showBottom
 * remember the messages from which a pull can bring them back.
 */
#include "chat/client/ui/chat_scroll_show.h"

#include "chat/client/data/chat_data_lock.h"
#include "chat/client/data/chat_log.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/user_data.h"
#include "chat/client/ui/message_item_show.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

namespace zq::parlo {

namespace {
// Quasi ids decide when both messages have one. If either is 0, the timestamp and message id must
// both match, so a message that lacks a quasi id can still be found.
bool sameMessage(const CMessage& a, const CMessage& b) {
    if (a.quasiMessageId != 0 && b.quasiMessageId != 0) return a.quasiMessageId == b.quasiMessageId;
    return a.timeStamp == b.timeStamp && a.messageId == b.messageId;
}
} // namespace

std::shared_ptr<MessageEventQueue> ChatScrollShow::queue() {
    if (!*queue_) *queue_ = std::make_shared<MessageEventQueue>();
    return *queue_;
}

// Reads the layout's starting padding and content size before any pass changes them, because
// DrawPass returns to these values when it clears the view. The template's height later serves as
// the estimate for rows not drawn yet.
void ChatScrollShow::awake() {
    queue();
    if (Transform* b = transform().find("Scrollbar Vertical")) bar_ = b->gameObject().getComponent<Scrollbar>();
    if (Transform* c = transform().find("Viewport/Content")) {
        content_ = c->gameObject().getComponent<RectTransform>();
        layoutGroup_ = c->gameObject().getComponent<LayoutGroup>();
    }
    if (LayoutGroup* lg = layoutGroup_.get()) {
        defaultPaddingTop_ = static_cast<int>(lg->paddingTop);
        defaultPaddingBottom_ = static_cast<int>(lg->paddingBottom);
        defaultPaddingLeft_ = static_cast<int>(lg->paddingLeft);
        defaultPaddingRight_ = static_cast<int>(lg->paddingRight);
        itemSpace_ = lg->spacing;
    }
    if (RectTransform* c = content_.get()) defaultContentSize_ = c->sizeDelta();
    if (GameObject* t = messageEleTmp.get())
        if (auto* r = t->getComponent<RectTransform>()) tmpHeight_ = r->sizeDelta().y;
}

void ChatScrollShow::remapReferences(const ObjectRemap& copies) { copies.apply(messageEleTmp); }

void ChatScrollShow::SetUpdateView(std::shared_ptr<const UpdateMessageEvent> e) {
    if (auto q = *queue_) q->push(std::move(e));
}

MessageItemShow* ChatScrollShow::row(int index) const {
    if (index < 0 || index >= static_cast<int>(totalEle_.size())) return nullptr;
    GameObject* g = totalEle_[static_cast<std::size_t>(index)].get();
    return g ? g->getComponent<MessageItemShow>() : nullptr;
}

// Searches the visible rows only: hidden ones may still hold messages from an earlier view. Rows
// without a message, such as time separators, are passed over.
MessageItemShow* ChatScrollShow::FindRow(const CMessage& msg) const {
    for (int i = 0; i < showEleCount_; ++i)
        if (MessageItemShow* r = row(i); r && r->currentMsg() && sameMessage(*r->currentMsg(), msg)) return r;
    return nullptr;
}

float ChatScrollShow::contentHeight() const {
    RectTransform* c = content_.get();
    return c ? c->rect().height : 0;
}

int ChatScrollShow::paddingTop() const {
    LayoutGroup* lg = layoutGroup_.get();
    return lg ? static_cast<int>(lg->paddingTop) : 0;
}

int ChatScrollShow::paddingBottom() const {
    LayoutGroup* lg = layoutGroup_.get();
    return lg ? static_cast<int>(lg->paddingBottom) : 0;
}

void ChatScrollShow::SetContentHeight(float h) {
    if (RectTransform* c = content_.get()) c->setSizeWithCurrentAnchors(false, h);
}

void ChatScrollShow::SetPadding(int top, int bottom) {
    if (LayoutGroup* lg = layoutGroup_.get()) {
        lg->paddingTop = static_cast<float>(top);
        lg->paddingBottom = static_cast<float>(bottom);
    }
}

// Turns the padding into fractions of the content height, to compare with scroll positions. With a
// height of 1000, bottom padding 200 and top padding 100, the bottom threshold is 0.2 plus the
// offset and the top one 0.9 minus it. Zero height is left out because of the division.
void ChatScrollShow::RecomputeThresholds() {
    float h = contentHeight();
    if (h <= 0) return;
    pullBottomThreshold = thresholdOffset + static_cast<float>(paddingBottom()) / h;
    pullTopThreshold = (h - static_cast<float>(paddingTop())) / h - thresholdOffset;
}

float ChatScrollShow::GetBarValue() const {
    Scrollbar* b = bar_.get();
    return b ? b->value() : 0;
}

float ChatScrollShow::GetBottomOffset() const { return contentHeight() * GetBarValue(); }

// A bar value up to 0.05 counts as being at the bottom. The read mark is set only on the change
// from away to bottom, not on each call made while staying there.
void ChatScrollShow::TrySetUpdateBarValue() {
    bool old = shouldUpdateBarValue_;
    float v = GetBarValue();
    shouldUpdateBarValue_ = v <= 0.05f;
    if (shouldUpdateBarValue_ && !old && setReadMark) setReadMark(SettingData::SelectChannel());
}

void ChatScrollShow::MoveScrollBarToBottom() {
    if (isDestroyed_) return;
    startRoutine(ResetScrollBarValue());
}

Routine ChatScrollShow::ResetScrollBarValue() {
    // Bottom padding beyond one item space means that rows below were recycled, so the messages
    // after showBottom are requested before the bar is moved.
    if (paddingBottom() > itemSpace_)
        MessageData::CheckAndUpdateMessage(SettingData::SelectChannel(), false, showBottom, true);
    co_await nextFrame();
    co_await endOfFrame();
    if (Scrollbar* b = bar_.get()) b->setValue(-0.0001f);
}

void ChatScrollShow::update() {
    if (isDestroyed_) {
        if (!destroyDone_) DestroyAll();
        return;
    }
    auto q = *queue_;
    // One pass at a time: the running pass takes events until none is left, and a second one would
    // overwrite the height sums and pivot it keeps in members across its waits.
    if (q && q->takeDue() && !passRunning_) pass_ = startRoutine(DrawPass());
}

void ChatScrollShow::onDestroy() {
    if (auto q = *queue_) q->close();
}

void ChatScrollShow::DestroyAll() {
    destroyDone_ = true;
    if (auto q = *queue_) q->close();
    if (pass_) stopRoutine(pass_);
    // Reset by hand, since a stopped routine never reaches the line at its end that does this.
    passRunning_ = false;
    stopAllRoutines();
    for (auto& r : totalEle_)
        if (GameObject* g = r.get()) destroy(*g);
    totalEle_.clear();
    showEleCount_ = hiddenEleCount_ = 0;
}

std::shared_ptr<UpdateMessageEvent> ChatScrollShow::RebuildEvent() {
    // One read under the stores' lock: the channel and its messages agree.
    ChatDataGuard g(ChatDataLock::Mutex());
    auto e = std::make_shared<UpdateMessageEvent>();
    e->channel = SettingData::SelectChannel();
    e->messages = MessageData::GetMessageData();
    // Counting every message as new makes DrawMessages place them all instead of searching for
    // rows to refresh.
    e->newMessageCount = static_cast<int>(e->messages.size());
    e->userInfos = UserData::GetUserInfo(e->messages);
    e->shouldClearOld = true;
    return e;
}

// Handles one event per turn until the queue gives none. The local taken keeps the event alive
// across the waits, so the reference e stays valid.
Routine ChatScrollShow::DrawPass() {
    passRunning_ = true;
    for (;;) {
        auto q = *queue_;
        if (!q) break;
        bool rebuild = false;
        std::shared_ptr<const UpdateMessageEvent> taken = q->take(rebuild);
        if (rebuild) taken = RebuildEvent();
        if (!taken) break;
        const UpdateMessageEvent& e = *taken;

        topReduce_ = bottomReduce_ = heightIncrease_ = 0;
        // The selection may have changed while the event was queued; its messages must not mix
        // with another channel's rows.
        if (!(e.channel == SettingData::SelectChannel())) {
            ChatLog::Debug("Parlo message event for another channel");
            continue;
        }
        if (e.isFromLocal) (e.isHistoryMsg ? showTop : showBottom) = e.nextPullStart;
        // With recycled rows missing below, a pushed message would land directly after an older
        // one and hide the gap between them, so it is not drawn.
        if (e.isPushNewMessage && !e.isFromLocal && paddingBottom() > itemSpace_) continue;
        const int previous = showEleCount_;
        if (e.shouldClearOld) {
            showEleCount_ = 0;
            // No row is destroyed: all of them count as hidden and are handed out again from index
            // 0.
            hiddenEleCount_ = static_cast<int>(totalEle_.size());
            maxTimeStamp_ = std::numeric_limits<std::int64_t>::max();
            minTimeStamp_ = 0;
            // Starting both limits at the first message's time makes its gap zero, so no time
            // separator precedes it. Without messages, the extreme values above have the same
            // effect on the next one drawn.
            if (!e.messages.empty()) maxTimeStamp_ = minTimeStamp_ = (*e.messages.begin())->timeStamp;
            if (Scrollbar* b = bar_.get()) b->setValue(-0.0001f);
            if (RectTransform* c = content_.get()) c->setSizeDelta(defaultContentSize_);
            SetPadding(defaultPaddingTop_, defaultPaddingBottom_);
            showTop.reset();
            showBottom.reset();
            pullTopThreshold = 0.95f;
            pullBottomThreshold = -1;
        }
        float pivot = oldPivotY_;
        // Pivot 0 holds the bottom edge while the content grows, 1 holds the top edge. The later
        // tests win: a push while scrolled up uses 1 so the view does not jump, and so does
        // content too short for the area. With an area of 600, nothing shown, and three new
        // messages at a template height of 100, 600 > 300 gives 1.
        if (showEleCount_ == 0 || e.isHistoryMsg || shouldUpdateBarValue_) pivot = 0;
        if (e.isPushNewMessage && !shouldUpdateBarValue_) pivot = 1;
        if (contentAreaHeight > (showEleCount_ > 0 ? contentHeight() : 0) + tmpHeight_ * e.newMessageCount)
            pivot = 1;
        if (pivot != oldPivotY_) {
            ChatLog::Debug("Parlo update pivot " + std::to_string(pivot));
            if (RectTransform* c = content_.get()) {
                float h = c->rect().height;
                c->setPivot({0, pivot});
                // Changing the pivot alone would shift the content, so the position moves by the
                // same share of the height: from 0 to 1 at height 1000, y grows by 1000 and the
                // content stays in place.
                c->setAnchoredPosition({0, c->anchoredPosition().y + (pivot - oldPivotY_) * h});
            }
            co_await nextFrame();
            // The view may have been torn down during the wait, and the rows with it.
            if (destroyDone_) break;
        }
        oldPivotY_ = pivot;
        // The old rows are switched off only after the possible wait above, so they stay on screen
        // through that frame. previous holds their number from before the counter was zeroed.
        if (e.shouldClearOld)
            for (int i = 0; i < previous && i < static_cast<int>(totalEle_.size()); ++i)
                if (GameObject* g = totalEle_[static_cast<std::size_t>(i)].get()) g->setActive(false);

        DrawMessages(e);

        if (e.isQuasiMessage && GetBarValue() > 0.01f) {
            co_await ResetScrollBarValue();
            if (destroyDone_) break;
        }
        // The channel is compared again because the selection can change during the waits above.
        if (shouldUpdateBarValue_ && e.channel == SettingData::SelectChannel() && setReadMark)
            setReadMark(e.channel);
        if (!e.isFromLocal) SetContentHeight(contentHeight() + heightIncrease_);
        // Rows recycled at the bottom become bottom padding, and the height gained at the top is
        // taken from the top padding, down to its default. With 300 recycled and 300 gained,
        // bottom padding 10 becomes 310 and top padding 500 becomes 200, so the sum is unchanged.
        if (bottomReduce_ > 0) {
            SetPadding(paddingTop(), paddingBottom() + static_cast<int>(bottomReduce_));
            float h = contentHeight();
            if (h > 0) pullBottomThreshold = thresholdOffset + static_cast<float>(paddingBottom()) / h;
            SetPadding(std::max(defaultPaddingTop_, static_cast<int>(static_cast<float>(paddingTop()) -
                                                                     heightIncrease_)),
                       paddingBottom());
            if (h > 0) pullTopThreshold = (h - static_cast<float>(paddingTop())) / h - thresholdOffset;
        }
        if (topReduce_ > 0) {
            SetPadding(paddingTop() + static_cast<int>(topReduce_), paddingBottom());
            SetPadding(paddingTop(), std::max(defaultPaddingBottom_, static_cast<int>(static_cast<float>(
                                                                         paddingBottom()) -
                                                                     heightIncrease_)));
            RecomputeThresholds();
        }
        if (RectTransform* c = content_.get()) RebuildLayouts(*c);
    }
    passRunning_ = false;
}

void ChatScrollShow::DrawMessages(const UpdateMessageEvent& e) {
    std::vector<const CMessage*> order;
    order.reserve(e.messages.size());
    // History rows are each inserted at the top, so they are placed from last to first: for A, B
    // the row for B goes in first and A lands above it.
    if (e.isHistoryMsg)
        for (auto it = e.messages.rbegin(); it != e.messages.rend(); ++it) order.push_back(it->get());
    else
        for (const auto& m : e.messages) order.push_back(m.get());
    ChatLog::Debug("Parlo draw " + std::to_string(e.newMessageCount) + " new of " +
                   std::to_string(order.size()));
    // The last newMessageCount entries of order need rows and those before them are only
    // refreshed. Of 10 messages with 3 new, k is 7: entries 0 to 6 are looked up, 7 to 9 placed. A
    // negative count acts as 0, and one above the size gives k = 0.
    std::size_t k = order.size() > static_cast<std::size_t>(std::max(e.newMessageCount, 0))
                        ? order.size() - static_cast<std::size_t>(std::max(e.newMessageCount, 0))
                        : 0;
    for (std::size_t i = 0; i < k; ++i) {
        const CMessage& m = *order[i];
        auto user = e.userInfos.find(m.sendId);
        if (user == e.userInfos.end()) continue;
        MessageItemShow* r = FindRow(m);
        if (!r) continue;
        float before = r->currentSizeY();
        float after = r->UpdateView(m, user->second);
        heightIncrease_ += after - before;
    }
    int placed = 0;
    std::size_t next = k;
    while (placed < e.newMessageCount && next < order.size()) {
        GameObject* g = GetMessageEle(e.isHistoryMsg);
        MessageItemShow* r = g ? g->getComponent<MessageItemShow>() : nullptr;
        if (!r) break;
        auto [separator, height] = UpdateEleView(*r, *order[next], e);
        heightIncrease_ += itemSpace_ + height;
        // A separator uses up a row but not the message, which is tried again with the next row.
        if (!separator) {
            ++placed;
            ++next;
        }
    }
}

// Supplies a row at the requested end: first a hidden one, then a new one while the pool is below
// MAX_ELE_COUNT, and finally the visible row at the opposite end. The list and the sibling order
// are changed together, because FindRow and recycling rely on list positions matching the display.
GameObject* ChatScrollShow::GetMessageEle(bool top) {
    if (hiddenEleCount_ > 0) {
        auto idx = static_cast<std::size_t>(showEleCount_);
        Ref<GameObject> r = totalEle_[idx];
        GameObject* g = r.get();
        ++showEleCount_;
        --hiddenEleCount_;
        if (!g) return nullptr;
        g->setActive(true);
        if (top) {
            totalEle_.erase(totalEle_.begin() + static_cast<std::ptrdiff_t>(idx));
            totalEle_.insert(totalEle_.begin(), r);
            g->transform().setAsFirstSibling();
        }
        return g;
    }
    if (totalEle_.size() < static_cast<std::size_t>(MAX_ELE_COUNT)) {
        GameObject* tmp = messageEleTmp.get();
        RectTransform* c = content_.get();
        if (!tmp || !c) return nullptr;
        GameObject& g = instantiate(*tmp, &c->transform());
        ++instantiated_;
        g.setActive(true);
        if (top) {
            g.transform().setAsFirstSibling();
            totalEle_.insert(totalEle_.begin(), Ref<GameObject>(g));
        } else {
            totalEle_.push_back(Ref<GameObject>(g));
        }
        ++showEleCount_;
        return &g;
    }
    ChatLog::Debug("Parlo recycle a message row");
    if (!top) {
        Ref<GameObject> r = totalEle_.front();
        GameObject* g = r.get();
        if (!g) return nullptr;
        auto* item = g->getComponent<MessageItemShow>();
        if (item) {
            // The lost height is summed here and turned into padding by DrawPass after drawing.
            topReduce_ += item->currentSizeY() + itemSpace_;
            // The message is cloned because the row is about to be overwritten. After several
            // recycled rows, showTop holds the last message removed, the one nearest to those
            // still visible.
            if (item->currentMsg()) showTop = CloneMessage(*item->currentMsg());
            else if (item->currentTimestamp() >= 0) minTimeStamp_ = item->currentTimestamp();
        }
        totalEle_.erase(totalEle_.begin());
        totalEle_.insert(totalEle_.begin() + showEleCount_ - 1, r);
        g->transform().setAsLastSibling();
        return g;
    }
    // The mirror case: with no hidden rows left, the last visible row is also the last in the
    // list, and it moves to the front.
    auto idx = static_cast<std::size_t>(showEleCount_ - 1);
    Ref<GameObject> r = totalEle_[idx];
    GameObject* g = r.get();
    if (!g) return nullptr;
    auto* item = g->getComponent<MessageItemShow>();
    if (item) {
        bottomReduce_ += item->currentSizeY() + itemSpace_;
        if (item->currentMsg()) showBottom = CloneMessage(*item->currentMsg());
        else if (item->currentTimestamp() >= 0) maxTimeStamp_ = item->currentTimestamp();
    }
    totalEle_.erase(totalEle_.begin() + static_cast<std::ptrdiff_t>(idx));
    totalEle_.insert(totalEle_.begin(), r);
    g->transform().setAsFirstSibling();
    return g;
}

// Draws either a time separator or the message, and returns which one along with the row's height.
// The limit is moved before returning, so the retry after a separator sees no gap and draws the
// message.
std::pair<bool, float> ChatScrollShow::UpdateEleView(MessageItemShow& row, const CMessage& msg,
                                                     const UpdateMessageEvent& e) {
    if (e.isHistoryMsg) {
        std::int64_t t = minTimeStamp_;
        minTimeStamp_ = msg.timeStamp;
        // Going upwards, the separator belongs above the newer message already drawn, so it shows
        // that one's time. If minTimeStamp_ is 1000, the message 400 and 600 exceeds the interval,
        // the separator shows 1000 and the retry compares 400 with 400.
        if (t - msg.timeStamp > TIME_INTERVAL) return {true, row.UpdateView(t)};
    } else {
        bool near = msg.timeStamp - maxTimeStamp_ <= TIME_INTERVAL;
        maxTimeStamp_ = msg.timeStamp;
        // Going downwards, the separator comes before the message and shows that message's own
        // time.
        if (!near) return {true, row.UpdateView(msg.timeStamp)};
    }
    auto user = e.userInfos.find(msg.sendId);
    if (user != e.userInfos.end()) return {false, row.UpdateView(msg, user->second)};
    // The message is still drawn, without user data, so the placed count advances and the later
    // ones follow.
    ChatLog::Warning("Parlo message of a sender without a record: " + std::to_string(msg.sendId));
    return {false, row.UpdateView(msg)};
}

} // namespace zq::parlo
