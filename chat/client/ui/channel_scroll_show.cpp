/*
 * Turns queued channel events into rows under the scroll content and keeps one row highlighted.
 * Setters such as SetInitView only post to a shared queue; update takes what has gathered as one
 * batch and applies deletes, the first init, adds, updates and then the selection, after which the
 * column is laid out again. channelItems_ maps a key to its row object, while fixedChannelFlag_
 * records which one-per-type rows exist and so decides where they go. A press on a private row
 * sets currentPointerItem_, which the horizontal drag calls then act on.
 */
#include "chat/client/ui/channel_scroll_show.h"

#include "chat/client/data/chat_log.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/user_data.h"
#include "chat/client/resource_manage.h"
#include "chat/client/ui/channel_item_show.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/render/sprite.h"
#include "platform/engine/transform.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"

namespace zq::parlo {

namespace {
// Null when the asset is missing or is not a sprite. The const cast is needed because the rows'
// update methods take pointers to non-const sprites.
std::shared_ptr<Sprite> builtInSprite(const char* name) {
    auto a = ResourceManage::GetResource(name, ChatAssetType::Sprite, true);
    auto s = a ? a->as<Sprite>() : nullptr;
    return std::const_pointer_cast<Sprite>(s);
}
ChannelItemShow* itemOf(const Ref<GameObject>& r) {
    GameObject* g = r.get();
    return g ? g->getComponent<ChannelItemShow>() : nullptr;
}
} // namespace

// Creates the queue on first use; awake calls it so that one exists before the first update. The
// setters below do not create one, so an event posted while there is no queue is dropped.
std::shared_ptr<ChannelEventQueue> ChannelScrollShow::queue() {
    if (!*queue_) *queue_ = std::make_shared<ChannelEventQueue>();
    return *queue_;
}

void ChannelScrollShow::awake() {
    queue();
    channelContent_ = transform().find("Viewport/Content");
    selectedBg_ = builtInSprite("SpritesNew/chat_bg_checked");
    normalBg_ = builtInSprite("SpritesNew/chat_bg_default");
    languageSelectIcon_ = builtInSprite("SpritesNew/chat_icon_worldchannelchecked");
    languageDefaultIcon_ = builtInSprite("SpritesNew/chat_icon_worldchanneldefault");
    localSelectIcon_ = builtInSprite("SpritesNew/chat_icon_localchannelchecked");
    localDefaultIcon_ = builtInSprite("SpritesNew/chat_icon_localchannelmoren");
}

void ChannelScrollShow::remapReferences(const ObjectRemap& copies) { copies.apply(ChannelItemTmp); }

// Callers may still hold the queue through their own shared pointer, so it is closed here and not
// merely released.
void ChannelScrollShow::onDestroy() {
    if (auto q = *queue_) q->close();
}

void ChannelScrollShow::SetInitView(const InitChannelEvent& e) {
    if (auto q = *queue_) q->init(e.channelInfos);
}
void ChannelScrollShow::SetAddNewChannel(const AddNewChannelEvent& e) {
    if (auto q = *queue_) q->add(e);
}
void ChannelScrollShow::SetUpdateView(const UpdateChannelEvent& e) {
    if (auto q = *queue_) q->update(e);
}
void ChannelScrollShow::SetDeleteChannel(const DeleteChannelEvent& e) {
    if (auto q = *queue_) q->remove(e.channel);
}
void ChannelScrollShow::SetSwitchChannel() {
    if (auto q = *queue_) q->switchChannel();
}

void ChannelScrollShow::update() {
    if (isDestroyed_) {
        if (!destroyDone_) DestroyAll();
        return;
    }
    auto q = *queue_;
    if (!q) return;
    ChannelEventQueue::Pending work = q->take();
    if (work.empty()) return;
    // Deletes run before adds, so a key present in both within one batch loses its old row and
    // then gets a new one.
    for (const auto& key : work.deletes) {
        auto it = channelItems_.find(key);
        if (it == channelItems_.end()) continue;
        // Out of the layout at once; destroyed at the end of the frame.
        if (GameObject* g = it->second.get()) g->setActive(false);
        // Keeps the object reachable once its map entry is erased, for the loop further down that
        // destroys it.
        waitDestroyObjs_.push_back(it->second);
        channelItems_.erase(it);
        // The type may come back under another key: it then gets its row again.
        for (auto& [type, flag] : fixedChannelFlag_)
            if (type == key.type_ && flag) {
                flag = false;
                if (fixedChannelCount_ > 0) --fixedChannelCount_;
            }
    }
    // Only the first init builds rows; once hasInit_ is set, another is ignored. It comes before
    // the adds, so an add for a channel it already contained just refreshes that row.
    if (work.init && !hasInit_) InitRows(*work.init);
    for (const auto& a : work.adds) AddChannel(a);
    for (const auto& u : work.updates) RefreshChannel(u);
    for (auto& r : waitDestroyObjs_)
        if (GameObject* g = r.get()) destroy(*g);
    waitDestroyObjs_.clear();
    // Runs after the adds and updates, so a selected channel that arrived in this same batch
    // already has its row to highlight.
    if (work.switchChannel) SwitchChannel();
    // The rows moved, came or went: the column is laid out again.
    if (Transform* content = channelContent_.get())
        if (auto* r = content->gameObject().getComponent<RectTransform>()) RebuildLayouts(*r);
}

void ChannelScrollShow::DestroyAll() {
    destroyDone_ = true;
    if (auto q = *queue_) q->close();
    for (auto& [key, r] : channelItems_)
        if (GameObject* g = r.get()) destroy(*g);
    channelItems_.clear();
    for (auto& r : waitDestroyObjs_)
        if (GameObject* g = r.get()) destroy(*g);
    waitDestroyObjs_.clear();
}

// Marks the key's type as present and returns how many present types precede it in the fixed
// order. With language and guild flagged, a world key passes language and gets 1, which pushes
// guild to 2. A private key matches no entry, so it gets the count of all flagged types, the first
// place after them.
int ChannelScrollShow::SetChannelStateAndGetPos(const ChannelKey& key) {
    int pos = 0;
    for (auto& [type, flag] : fixedChannelFlag_) {
        if (type == key.type_) {
            flag = true;
            break;
        }
        if (flag) ++pos;
    }
    return pos;
}

// Two passes: the map's key order need not match the display order, so the first pass gives each
// non-private row an explicit index. Private rows follow in the second pass, without an index of
// their own. A type is flagged only once its row really exists.
void ChannelScrollShow::InitRows(const std::map<ChannelKey, CChannelInfo>& channels) {
    hasInit_ = true;
    for (const auto& [key, info] : channels) {
        if (key.type_ == ChannelType::PRIVATE_CHAT) continue;
        if (ChannelItemShow* row = AddNewChannelInner(key, info)) {
            row->transform().setSiblingIndex(SetChannelStateAndGetPos(key));
            ++fixedChannelCount_;
        }
    }
    for (const auto& [key, info] : channels)
        if (key.type_ == ChannelType::PRIVATE_CHAT) AddNewChannelInner(key, info);
    SwitchChannel();
}

void ChannelScrollShow::AddChannel(const AddNewChannelEvent& e) {
    // A repeated add refreshes the existing row and leaves its position alone.
    if (ChannelItemShow* row = rowOf(e.newChannelKey)) {
        row->UpdateView(e.channelInfo);
        return;
    }
    const ChannelType type = e.newChannelKey.type_;
    if (IsMutexChannelType(type)) {
        bool flagged = false;
        for (const auto& [t, flag] : fixedChannelFlag_)
            if (t == type) flagged = flag;
        // A mutex type that already has a row does not get a second one. The existing object is
        // moved to the new key and redrawn, so its sibling position, the flag and the count stay
        // as they are.
        if (flagged) {
            for (auto it = channelItems_.begin(); it != channelItems_.end(); ++it) {
                if (it->first.type_ != type) continue;
                // Copied before the erase, which destroys the map's own reference.
                Ref<GameObject> obj = it->second;
                channelItems_.erase(it);
                channelItems_[e.newChannelKey] = obj;
                if (ChannelItemShow* row = itemOf(obj)) {
                    row->UpdateView(e.channelInfo);
                    ApplyDefaultIcon(*row);
                }
                // The redraw put the default icon on the row; if the new key is the selected one,
                // this restores the highlight and selected icon.
                SwitchChannel();
                break;
            }
            return;
        }
    }
    if (ChannelItemShow* row = AddNewChannelInner(e.newChannelKey, e.channelInfo)) {
        row->transform().setSiblingIndex(SetChannelStateAndGetPos(e.newChannelKey));
        ++fixedChannelCount_;
    }
}

// An update may arrive for a channel without a row. A private chat gets one here, while other
// types are only logged, so row can still be null below.
void ChannelScrollShow::RefreshChannel(const UpdateChannelEvent& e) {
    ChannelItemShow* row = rowOf(e.channel);
    if (row) {
        row->UpdateView(e.channelInfo);
    } else if (e.channel.type_ == ChannelType::PRIVATE_CHAT) {
        row = AddNewChannelInner(e.channel, e.channelInfo);
    } else {
        ChatLog::Warning(std::string("Parlo channel update without a row: ") + ChannelTypeName(e.channel.type_));
    }
    if (row && e.shouldMoveUp && e.channel.type_ == ChannelType::PRIVATE_CHAT)
        row->transform().setSiblingIndex(fixedChannelCount_ + 1);
    if (e.channel == SettingData::SelectChannel() && UpdateChatTitleArea) UpdateChatTitleArea();
}

// Rows of other types keep the icon that their own UpdateView gave them.
void ChannelScrollShow::ApplyDefaultIcon(ChannelItemShow& row) {
    if (row.selfChannel().type_ == ChannelType::WORLD) row.UpdateChannelIcon(localDefaultIcon_);
    else if (row.selfChannel().type_ == ChannelType::LANGUAGE) row.UpdateChannelIcon(languageDefaultIcon_);
}

// Moves the highlight to the row of the channel selected in SettingData. If that channel has no
// row yet, the old highlight stays and only the title callback runs; a later switch can catch up.
void ChannelScrollShow::SwitchChannel() {
    const ChannelKey selected = SettingData::SelectChannel();
    auto it = channelItems_.find(selected);
    if (it != channelItems_.end()) {
        ChannelItemShow* now = itemOf(it->second);
        ChannelItemShow* before = itemOf(selectedChannel_);
        // Skipped when the selected row is unchanged, since it is repainted as selected just
        // below.
        if (before && before != now) {
            before->UpdateView(normalBg_, NormalChannelNameColor, NormalMessageInfoColor);
            ApplyDefaultIcon(*before);
        }
        if (now) {
            now->UpdateView(selectedBg_, SelectedChannelNameColor, SelectedMessageInfoColor);
            if (selected.type_ == ChannelType::WORLD) now->UpdateChannelIcon(localSelectIcon_);
            else if (selected.type_ == ChannelType::LANGUAGE) now->UpdateChannelIcon(languageSelectIcon_);
            selectedChannel_ = &now->gameObject();
        }
    }
    if (UpdateChatTitleArea) UpdateChatTitleArea();
}

// True only the first time an id is given: the insert fails for an id already in the set, and
// nothing here removes ids.
bool ChannelScrollShow::ShouldSearchUser(std::int64_t userId) { return searching_.insert(userId).second; }

// Builds a row from the template, wires its callbacks and files it under the key. It returns null,
// with nothing filed, when the template, the content or the row component is missing. An existing
// entry for the key would be overwritten, so AddChannel and RefreshChannel look for a row first.
ChannelItemShow* ChannelScrollShow::AddNewChannelInner(const ChannelKey& key, const CChannelInfo& info) {
    GameObject* tmp = ChannelItemTmp.get();
    Transform* content = channelContent_.get();
    if (!tmp || !content) return nullptr;
    GameObject& obj = instantiate(*tmp, content);
    obj.setActive(true);
    auto* row = obj.getComponent<ChannelItemShow>();
    if (!row) {
        destroy(obj);
        return nullptr;
    }
    // The callbacks outlive this call and may run after the panel or row is gone, so they hold
    // Refs and test them instead of keeping raw pointers.
    Ref<ChannelScrollShow> self(this);
    // Set before the first UpdateView, which may already need to ask. With the panel gone it
    // answers true, the same as when no callback is set.
    row->shouldSearchUser = [self](std::int64_t id) {
        ChannelScrollShow* s = self.get();
        return !s || s->ShouldSearchUser(id);
    };
    row->UpdateView(info);
    ApplyDefaultIcon(*row);
    Ref<ChannelItemShow> rowRef(row);
    auto& listener = EventTriggerListener::GetListener(obj);
    // Asks the row for its channel at click time instead of capturing key, because AddChannel can
    // later move the row to another key.
    listener.onPointClickWithoutParams.add(Delegate<void()>::from([self, rowRef] {
        ChannelScrollShow* s = self.get();
        ChannelItemShow* r = rowRef.get();
        if (s && r && s->onChannelClick) s->onChannelClick(r->selfChannel());
    }));
    // Only private rows record the press, so the other types cannot be dragged sideways.
    if (key.type_ == ChannelType::PRIVATE_CHAT)
        listener.onPointDown.add(
            EventTriggerListener::PointEventDelegate::from([self, rowRef](GameObject& g, PointerEventData&) {
                ChatLog::Debug("Parlo pressed channel row " + g.name());
                if (ChannelScrollShow* s = self.get()) s->currentPointerItem_ = rowRef ? &rowRef->gameObject() : nullptr;
            }));
    channelItems_[key] = &obj;
    return row;
}

ChannelItemShow* ChannelScrollShow::rowOf(const ChannelKey& key) const {
    auto it = channelItems_.find(key);
    return it == channelItems_.end() ? nullptr : itemOf(it->second);
}

std::vector<ChannelItemShow*> ChannelScrollShow::rows() const {
    std::vector<ChannelItemShow*> out;
    Transform* content = channelContent_.get();
    if (!content) return out;
    for (std::size_t i = 0; i < content->childCount(); ++i) {
        GameObject& g = content->getChild(i).gameObject();
        if (g.destroyed()) continue;
        // Only children still in the map are listed. This leaves out a deleted row that is waiting
        // for its destruction, and any child that is not a channel row. The cost is children times
        // rows.
        for (const auto& [key, r] : channelItems_)
            if (r.get() == &g)
                if (auto* row = g.getComponent<ChannelItemShow>()) out.push_back(row);
    }
    return out;
}

ChannelItemShow* ChannelScrollShow::selectedRow() const { return itemOf(selectedChannel_); }

// The event is not consulted: what counts is whether a pressed private row is still recorded.
bool ChannelScrollShow::CheckDragItem(const PointerEventData&) const { return currentPointerItem_.get() != nullptr; }

bool ChannelScrollShow::IsDragItemOpenOption() const {
    ChannelItemShow* r = itemOf(currentPointerItem_);
    return r && r->showOption();
}

void ChannelScrollShow::HorizontalDragChannel(float offset) {
    if (ChannelItemShow* r = itemOf(currentPointerItem_)) r->HorizontalDrag(offset);
}

// Clears the pressed row, so further drag calls do nothing until a private row is pressed again.
void ChannelScrollShow::HorizontalDragChannelEnd() {
    if (ChannelItemShow* r = itemOf(currentPointerItem_)) r->HorizontalDragEnd();
    currentPointerItem_ = nullptr;
}

} // namespace zq::parlo
