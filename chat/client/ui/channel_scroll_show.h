#pragma once
#include "chat/client/data/chat_events.h"
#include "chat/client/ui/channel_event_queue.h"
#include "chat/client/ui/fresh_on_copy.h"
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zq {
class GameObject;
class Sprite;
class Transform;
struct PointerEventData;
} // namespace zq

namespace zq::parlo {

class ChannelItemShow;

// The channel panel: one row per channel, the one-per-type channels first
// in the fixed order language, world, guild, private chats after them; the
// selected channel's row highlighted. Channel events reach it from any
// thread and are applied in its frame step, deletions first.
//
// Deleting a one-per-type row clears its type's flag (and count), so a later
// channel of that type gets a row again. An unknown private partner is
// searched for once while the panel lives: its answer refreshes the row.
class ChannelScrollShow : public Component {
public:
    const char* typeName() const override { return "ChannelScrollShow"; }

    Ref<GameObject> ChannelItemTmp;
    std::function<void(const ChannelKey&)> onChannelClick;
    std::function<void()> UpdateChatTitleArea;
    Color SelectedChannelNameColor{0.3803f, 0.298f, 0.2431f, 1};
    Color SelectedMessageInfoColor{0.7294f, 0.6196f, 0.4823f, 1};
    Color NormalChannelNameColor{1, 1, 1, 1};
    Color NormalMessageInfoColor{255.0f, 0.945f, 0.8509f, 1};

    void awake() override;
    void update() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

    // From any thread.
    void SetInitView(const InitChannelEvent& e);
    void SetAddNewChannel(const AddNewChannelEvent& e);
    void SetUpdateView(const UpdateChannelEvent& e);
    void SetDeleteChannel(const DeleteChannelEvent& e);
    void SetSwitchChannel();
    void SetDestroyAllChild() { isDestroyed_ = true; }
    std::shared_ptr<ChannelEventQueue> queue();

    // Main thread.
    bool CheckDragItem(const PointerEventData& e) const;
    bool IsDragItemOpenOption() const;
    void HorizontalDragChannel(float offset);
    void HorizontalDragChannelEnd();

    // What the panel holds, for the window's console and tests.
    ChannelItemShow* rowOf(const ChannelKey& key) const;
    // The rows in sibling order.
    std::vector<ChannelItemShow*> rows() const;
    ChannelItemShow* selectedRow() const;
    int fixedChannelCount() const { return fixedChannelCount_; }
    bool hasInit() const { return hasInit_; }
    bool destroyed() const { return destroyDone_; }

private:
    void InitRows(const std::map<ChannelKey, CChannelInfo>& channels);
    void AddChannel(const AddNewChannelEvent& e);
    void RefreshChannel(const UpdateChannelEvent& e);
    void SwitchChannel();
    ChannelItemShow* AddNewChannelInner(const ChannelKey& key, const CChannelInfo& info);
    int SetChannelStateAndGetPos(const ChannelKey& key);
    void ApplyDefaultIcon(ChannelItemShow& row);
    void DestroyAll();
    bool ShouldSearchUser(std::int64_t userId);

    Ref<Transform> channelContent_;
    std::map<ChannelKey, Ref<GameObject>> channelItems_;
    std::array<std::pair<ChannelType, bool>, 3> fixedChannelFlag_{
        {{ChannelType::LANGUAGE, false}, {ChannelType::WORLD, false}, {ChannelType::GUILD, false}}};
    int fixedChannelCount_ = 0;
    bool hasInit_ = false;
    Ref<GameObject> selectedChannel_;
    std::shared_ptr<Sprite> selectedBg_, normalBg_, languageSelectIcon_, languageDefaultIcon_, localSelectIcon_,
        localDefaultIcon_;
    std::vector<Ref<GameObject>> waitDestroyObjs_;
    Ref<GameObject> currentPointerItem_;
    FreshOnCopy<std::shared_ptr<ChannelEventQueue>> queue_;
    std::set<std::int64_t> searching_;
    bool isDestroyed_ = false, destroyDone_ = false;
};

} // namespace zq::parlo
