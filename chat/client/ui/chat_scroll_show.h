#pragma once
#include "chat/client/data/chat_events.h"
#include "chat/client/ui/fresh_on_copy.h"
#include "chat/client/ui/message_event_queue.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace zq {
class GameObject;
class LayoutGroup;
class RectTransform;
class Scrollbar;
} // namespace zq

namespace zq::parlo {

class MessageItemShow;

// The message list of the selected channel: a recycling column of at most
// MAX_ELE_COUNT rows over a content that keeps the full height of every
// message laid out since the last clear; rows recycled away at one end are
// replaced by padding there. It inserts time separators between messages
// more than an hour apart, follows the newest message while the user is at
// the bottom, and keeps the two scrollbar thresholds at which the window
// pages older or newer messages in.
//
// Message events reach it from any thread (SetUpdateView) and are drawn by
// one pass at a time in its frame update; a pass that waits for a frame goes
// on draining the queue afterwards. Rows already shown are found by message
// (pending id, else time and id), not by position.
class ChatScrollShow : public Component {
public:
    static constexpr int MAX_ELE_COUNT = 50;
    static constexpr std::int64_t TIME_INTERVAL = 3600000;
    const char* typeName() const override { return "ChatScrollShow"; }

    // The row template: an inactive node carrying a MessageItemShow.
    Ref<GameObject> messageEleTmp;
    float contentAreaHeight = 0;
    float thresholdOffset = 0.15f;
    float pullTopThreshold = 0.95f;
    float pullBottomThreshold = -1;
    MessagePtr showTop, showBottom;
    std::function<void(const ChannelKey&)> setReadMark;

    void awake() override;
    void update() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

    // From any thread.
    void SetUpdateView(std::shared_ptr<const UpdateMessageEvent> e);
    // Made with the list (a copy of the list gets its own).
    std::shared_ptr<MessageEventQueue> queue();
    void SetUpdateBarValue() { shouldUpdateBarValue_ = true; }
    void TrySetUpdateBarValue();
    float GetBarValue() const;
    float GetBottomOffset() const;
    void MoveScrollBarToBottom();
    void SetContentAreaHeight(float h) { contentAreaHeight = h; }
    // A clearing event of the selected channel's stored messages, read in one
    // go under the stores' lock (recursive: callers may hold it already).
    static std::shared_ptr<UpdateMessageEvent> RebuildEvent();
    void SetDestroyAllChild() { isDestroyed_ = true; }

    // What the list holds, for the window and for tests.
    const std::vector<Ref<GameObject>>& totalEle() const { return totalEle_; }
    int showEleCount() const { return showEleCount_; }
    int hiddenEleCount() const { return hiddenEleCount_; }
    MessageItemShow* row(int index) const;
    bool follows() const { return shouldUpdateBarValue_; }
    float oldPivotY() const { return oldPivotY_; }
    float contentHeight() const;
    int paddingTop() const;
    int paddingBottom() const;
    float itemSpace() const { return itemSpace_; }
    bool drawing() const { return passRunning_; }
    bool destroyed() const { return destroyDone_; }
    // Rows made from the template since the list was created.
    int instantiated() const { return instantiated_; }
    // The row in use that shows this message, found by pending id, else by
    // time and id; null when none does.
    MessageItemShow* FindRow(const CMessage& msg) const;

private:
    Routine DrawPass();
    Routine ResetScrollBarValue();
    void DrawMessages(const UpdateMessageEvent& e);
    GameObject* GetMessageEle(bool isAddToTop);
    std::pair<bool, float> UpdateEleView(MessageItemShow& row, const CMessage& msg, const UpdateMessageEvent& e);
    void SetContentHeight(float h);
    void SetPadding(int top, int bottom);
    void RecomputeThresholds();
    void DestroyAll();

    Ref<Scrollbar> bar_;
    Ref<RectTransform> content_;
    Ref<LayoutGroup> layoutGroup_;
    int defaultPaddingTop_ = 0, defaultPaddingBottom_ = 0, defaultPaddingLeft_ = 0, defaultPaddingRight_ = 0;
    float itemSpace_ = 0;
    Vector2 defaultContentSize_;
    float tmpHeight_ = 0;

    std::vector<Ref<GameObject>> totalEle_;
    int showEleCount_ = 0, hiddenEleCount_ = 0;
    FreshOnCopy<std::shared_ptr<MessageEventQueue>> queue_;
    bool shouldUpdateBarValue_ = false;
    float oldPivotY_ = 0;
    std::int64_t maxTimeStamp_ = std::numeric_limits<std::int64_t>::max();
    std::int64_t minTimeStamp_ = 0;
    float topReduce_ = 0, bottomReduce_ = 0, heightIncrease_ = 0;
    bool isDestroyed_ = false, destroyDone_ = false;
    bool passRunning_ = false;
    RoutineHandle pass_;
    int instantiated_ = 0;
};

} // namespace zq::parlo
