/*
 * Draws one row of a chat list and redraws it for whatever comes next: a time separator, a
 * broadcast, or a user's message on the left or right side. The three UpdateView overloads begin
 * with HiddenAllEle, which clears the previous content and advances generation_, then fill the
 * chosen elements, size the row and return its height. Image loads and the title timer remember
 * that generation and drop their result once it has moved on. Presses on the avatar, bubble and
 * failed mark leave as events through EventManage, while update applies translations and moves
 * long broadcast text. The elements are looked up once, in awake.
 */
#include "chat/client/ui/message_item_show.h"

#include "chat/client/common_ui_handle.h"
#include "chat/client/data/chat_log.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/extend_hook.h"
#include "chat/client/resource_manage.h"
#include "chat/client/ui/chat_animator.h"
#include "chat/client/ui/chat_skeleton_graphic.h"
#include "chat/client/ui/circle_image.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "chat/client/ui/message_press_event.h"
#include "chat/client/ui/message_show_base.h"
#include "chat/client/util/c_util.h"
#include "platform/engine/color_utility.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/object_template.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/engine/transform.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/utf8.h"

#include <cmath>
#include <cstdio>

namespace zq::parlo {

namespace {

// Looks up a component by path and gives null when the base, the path or the component is absent.
// Callers can therefore chain lookups on a missing parent, and a prefab lacking an optional
// element ends up with an empty reference instead of a crash.
template <class T>
T* at(Transform* base, const char* path) {
    if (!base) return nullptr;
    Transform* t = base->find(path);
    return t ? t->gameObject().getComponent<T>() : nullptr;
}

GameObject* objAt(Transform* base, const char* path) {
    if (!base) return nullptr;
    Transform* t = base->find(path);
    return t ? &t->gameObject() : nullptr;
}

RectTransform* rectOf(GameObject* g) { return g ? g->getComponent<RectTransform>() : nullptr; }
RectTransform* rectOf(Component* c) { return c ? c->gameObject().getComponent<RectTransform>() : nullptr; }

void setActive(GameObject* g, bool on) {
    if (g) g->setActive(on);
}

// A missing label measures as 0, so the size arithmetic further down still runs and falls back to
// its minimum sizes.
float textWidth(Text* t) { return t ? t->preferredWidth() : 0; }
float textHeight(Text* t) { return t ? t->preferredHeight() : 0; }
float rectWidth(Text* t) {
    RectTransform* r = rectOf(t);
    return r ? r->rect().width : 0;
}

// The device's clock, as the row reads it for titles and separators.
std::int64_t nowMs() { return Engine::current().wallClock().unixMillis(); }

// "MM/dd/yyyy HH:mm:ss" in the device's time zone.
std::string separatorText(std::int64_t timeStamp) {
    DateTime d = CUtil::TimeStampMsToDateTime(timeStamp, Engine::current().wallClock());
    // The text takes 19 characters plus the terminator for a four-digit year, and snprintf cuts
    // off anything beyond the buffer.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d.month, d.day, d.year, d.hour, d.minute,
                  d.second);
    return buf;
}

void setSprite(const Ref<Image>& target, const ChatAssetPtr& a) {
    // A null asset, or one that is not a sprite, leaves the image with the sprite it already has.
    if (!a) return;
    if (Image* img = target.get())
        if (auto s = a->as<Sprite>()) img->sprite = std::const_pointer_cast<Sprite>(s);
}


// What a label shows, its tags gone and its inline sprites named.
std::string shown(const Text* t) {
    // Works from the laid-out glyphs, not from the raw text, so markup has already been resolved.
    // A label showing "Hi", a line break and an inline sprite comes out as "Hi [emoji]"; the
    // zero-width space 0x200B is dropped because it has no visible form.
    if (!t) return "";
    std::string out;
    for (const auto& g : t->Lay(-1).glyphs) {
        if (g.isSprite) out += "[emoji]";
        else if (g.cp == '\n') out += ' ';
        else if (g.cp != 0x200B) utf8::append(g.cp, out);
    }
    return out;
}

} // namespace

// Describes the row as one line of plain text, deciding its kind from the state the last
// UpdateView left behind. The order of the tests matters: a timestamp of 0 or more means a
// separator, no message means an empty row, and a message without user info means a broadcast.
// This relies on HiddenAllEle resetting these three fields before a new kind is drawn.
std::string MessageItemShow::Summary() const {
    if (currentTimestamp_ >= 0) return "separator " + (timeLabel_ ? timeLabel_->text : std::string());
    if (!currentMsg_) return "";
    const CMessage& m = *currentMsg_;
    if (!currentUserInfo_) return "broadcast: " + shown(broadcastText1_.get());
    const Group& g = m.isSendByMe ? right_ : left_;
    std::string what;
    switch (m.messageType) {
    case MessageType::Emoji:
        what = "[emoji " + m.message + "]";
        break;
    case MessageType::Gif:
        what = "[animated " + m.message + "]";
        break;
    case MessageType::GuildInvite: {
        // Two invitation cards exist per side and UpdateGuildInviteMessage activates one of them,
        // so the active flag tells which one holds the text.
        GameObject* card = g.guildInviteNew && g.guildInviteNew->activeSelf() ? g.guildInviteNew.get()
                                                                               : g.guildInvite.get();
        what = "[invitation] " + (card ? shown(at<Text>(&card->transform(), "GuildInfo")) : std::string());
        break;
    }
    case MessageType::GuildRedPacket:
        what = "[red packet]";
        break;
    case MessageType::LandRescue:
        what = shown(g.content.get()) + " [land rescue]";
        break;
    default:
        what = shown(g.content.get());
        break;
    }
    std::string line = currentUserInfo_->userName + ": " + what;
    // Only the user's own messages that are still quasi messages get a suffix; once the row is
    // redrawn with isQuasiMessage false, the suffix disappears.
    if (m.isSendByMe && m.isQuasiMessage) line += m.sendFailed ? " (failed)" : " (pending)";
    return line;
}

// Resolves the elements of one side of the row. The group is emptied before the root is tested, so
// a missing side leaves no references from an earlier lookup. Paths under "Message" are resolved
// from that node, and if it is absent they all become null.
void MessageItemShow::findGroup(Group& g, const char* name) {
    Transform* root = transform().find(name);
    g = {};
    if (!root) return;
    g.root = &root->gameObject();
    g.avatarIcon = at<CircleImage>(root, "User/Avatar/AvatarIcon");
    g.avatarFrame = at<Image>(root, "User/Avatar/AvatarFrame");
    g.name = at<Text>(root, "User/Name");
    g.message = root->find("Message");
    Transform* m = g.message.get();
    g.bubbleFrame = objAt(m, "BubbleFrame");
    g.content = at<Text>(m, "BubbleFrame/Content");
    g.bigEmoji = at<Image>(m, "BigEmoji");
    g.spine = at<ChatSkeletonGraphic>(m, "Spine");
    g.guildInvite = objAt(m, "GuildInvite");
    g.guildInviteNew = objAt(m, "GuildInviteNew");
    g.bubbleTrans = objAt(m, "BubbleFrameTrans");
    g.transContent = at<Text>(m, "BubbleFrameTrans/Content");
    g.sendState = objAt(root, "SendState");
    g.loading = objAt(root, "SendState/Loading");
    g.failed = objAt(root, "SendState/Failed");
    g.sendStateAnimator = at<ChatAnimator>(root, "SendState");
}

// Looks up the elements and attaches the press and click handlers once. Handlers stay attached
// while the row is redrawn, so they read the current fields when they fire and must not capture
// message data. Avatar and bubble gestures exist on the left side only, and resending on the right
// side only.
void MessageItemShow::awake() {
    findGroup(left_, "Left");
    findGroup(right_, "Right");
    Transform* ts = transform().find("Timestamp");
    timeStampEle_ = ts ? &ts->gameObject() : nullptr;
    timeLabel_ = at<Text>(ts, "Time");
    timeBg_ = at<RectTransform>(ts, "Bg");
    Transform* bc = transform().find("Broadcast");
    broadcastEle_ = bc ? &bc->gameObject() : nullptr;
    broadcastText1_ = at<Text>(bc, "Mask/Text1");
    broadcastText2_ = at<Text>(bc, "Mask/Text2");
    broadcastGuide_ = objAt(bc, "Bg/Guide");
    broadcastWorld_ = objAt(bc, "Bg/World");
    // The visible width for broadcast text is the row's width plus the sizeDelta of the broadcast
    // element and of its mask, both taken as offsets. For example, a width of 600 with offsets of
    // -20 and -80 leaves 500. The broadcast overload of UpdateView compares the text width with
    // this value to decide whether to scroll.
    broadcastTextMaskWidth_ = broadcastItemSize.x;
    if (auto* r = rectOf(broadcastEle_.get())) broadcastTextMaskWidth_ += r->sizeDelta().x;
    if (auto* r = rectOf(objAt(bc, "Mask"))) broadcastTextMaskWidth_ += r->sizeDelta().x;

    // The handlers below hold a Ref and test it before use, because the listener belongs to
    // another object and may call after this row is gone.
    Ref<MessageItemShow> self(this);
    if (GameObject* frame = left_.avatarFrame ? &left_.avatarFrame->gameObject() : nullptr) {
        auto& l = EventTriggerListener::GetListener(*frame);
        l.onPointClickWithoutParams.add(Delegate<void()>::of(this, &MessageItemShow::AvatarClick));
        l.onPointDown.add(EventTriggerListener::PointEventDelegate::from(
            [self](GameObject&, PointerEventData&) {
                if (auto* s = self.get()) s->AvatarDown();
            }));
        l.onPointUp.add(Delegate<void()>::of(this, &MessageItemShow::AvatarUp));
    }
    if (GameObject* failed = right_.failed.get())
        EventTriggerListener::GetListener(*failed).onPointClickWithoutParams.add(
            Delegate<void()>::of(this, &MessageItemShow::ResendClick));
    if (GameObject* bubble = left_.bubbleFrame.get()) {
        bubbleGestureFrame_ = bubble;
        auto& l = EventTriggerListener::GetListener(*bubble);
        l.onPointDown.add(EventTriggerListener::PointEventDelegate::from(
            [self](GameObject&, PointerEventData&) {
                if (auto* s = self.get()) s->BubbleDown();
            }));
        l.onPointUp.add(Delegate<void()>::of(this, &MessageItemShow::BubbleUp));
    }
}

void MessageItemShow::remapReferences(const ObjectRemap& copies) {
    // When the row itself is copied, its template references are passed through the copy map, so
    // that entries pointing at copied objects follow the copies.
    for (auto& item : MessageContentItems) copies.apply(item.tmp);
}

void MessageItemShow::onDestroy() {
    // Borrowed objects go back to the pool under the key they were taken with. An entry whose
    // object is already destroyed yields null and is skipped.
    for (auto& [key, obj] : itemExtraObjs_)
        if (GameObject* g = obj.get()) CommonUIHandle::FreeToPool(key, *g);
    itemExtraObjs_.clear();
    // The default handle stands for "no timer registered", so removal is attempted only for a real
    // one.
    if (!(timeHandle_ == TimeEventHandle::DefaultTimeHandle())) TimeEventMgr::RemoveTimeEvent(timeHandle_);
    timeHandle_ = TimeEventHandle::DefaultTimeHandle();
}

const MessageContentItem* MessageItemShow::ContentItemFor(MessageType type) const {
    // The first entry with a matching type wins, so a duplicate further down the list has no
    // effect. Null means that no extra view is configured for the type.
    for (const auto& item : MessageContentItems)
        if (item.type == type) return &item;
    return nullptr;
}

void MessageItemShow::setRowSize(Vector2 size) {
    if (auto* r = gameObject().getComponent<RectTransform>()) r->setSizeDelta(size);
}

float MessageItemShow::rowHeight() const {
    auto* r = gameObject().getComponent<RectTransform>();
    return r ? r->sizeDelta().y : 0;
}

// Returns the row to a blank state, and must run before new content is drawn. It gives borrowed
// objects back, hides both sides, cancels the title timer and clears the fields that Summary and
// the event handlers read.
void MessageItemShow::HiddenAllEle() {
    // Outdates the requests still in flight. A load started at generation 7 finds 8 when it
    // completes and leaves the row alone, so a slow avatar cannot appear on a message drawn later.
    ++generation_;
    for (auto& [key, obj] : itemExtraObjs_)
        if (GameObject* g = obj.get()) CommonUIHandle::FreeToPool(key, *g);
    // Cleared right after the objects are handed back, since keeping the entries would return the
    // same objects a second time on the next redraw.
    itemExtraObjs_.clear();
    setActive(left_.root.get(), false);
    setActive(left_.bubbleTrans.get(), false);
    setActive(right_.root.get(), false);
    setActive(broadcastEle_.get(), false);
    setActive(timeStampEle_.get(), false);
    shouldPlayBroadcastAni_ = false;
    if (!(timeHandle_ == TimeEventHandle::DefaultTimeHandle())) {
        TimeEventMgr::RemoveTimeEvent(timeHandle_);
        timeHandle_ = TimeEventHandle::DefaultTimeHandle();
    }
    // The new card's outline would otherwise carry over to the next card drawn here.
    if (!outlineColor_.empty() || outlineWidth_ != 0)
        for (Group* g : {&left_, &right_})
            for (GameObject* card : {g->guildInvite.get(), g->guildInviteNew.get()})
                if (card)
                    for (auto* t : card->getComponentsInChildren<RichText>(true)) t->setOutlineWidth(0);
    outlineColor_.clear();
    outlineWidth_ = 0;
    currentUserInfo_.reset();
    currentMsg_.reset();
    // Any negative value means that the row is not a separator; Summary tests for 0 or more.
    currentTimestamp_ = -1;
}

float MessageItemShow::UpdateView(std::int64_t timeStamp) {
    int index = transform().siblingIndex();
    ChatLog::Debug("Parlo separator " + std::to_string(timeStamp) + " at row " + std::to_string(index));
    HiddenAllEle();
    setActive(timeStampEle_.get(), true);
    if (Text* t = timeLabel_.get()) {
        t->text = separatorText(timeStamp);
        // The background follows the width of the text just set plus a fixed margin, and keeps its
        // own height. Measuring before the text is assigned would size it for the previous
        // timestamp.
        if (RectTransform* bg = timeBg_.get()) bg->setSizeDelta({t->preferredWidth() + timestampBgOffset, bg->sizeDelta().y});
    }
    setRowSize(TimeStampItemSize);
    // Has to come after HiddenAllEle, which sets this field back to -1.
    currentTimestamp_ = timeStamp;
    currentSizeY_ = TimeStampItemSize.y;
    return TimeStampItemSize.y;
}

float MessageItemShow::UpdateView(const CMessage& msg) {
    HiddenAllEle();
    // Without broadcast info there is nothing to show: the row stays hidden and reports a height
    // of 0.
    if (!msg.broadcastInfo) {
        currentSizeY_ = 0;
        return 0;
    }
    setActive(broadcastEle_.get(), true);
    std::string text = CommonUIHandle::BroadcastInfoToString(*msg.broadcastInfo);
    ChatLog::Debug("broadcast message: " + text);
    Text* t1 = broadcastText1_.get();
    Text* t2 = broadcastText2_.get();
    if (auto* r = rectOf(t1)) r->setAnchoredPosition({0, 0});
    if (t1) t1->text = text;
    broadcastTextRealWidth_ = textWidth(t1);
    // The second copy starts one text width plus the gap to the right of the first. With a text of
    // 400 and a gap of 50 it starts at 450, the same distance BroadcastStep uses for wrapping.
    if (auto* r = rectOf(t2)) r->setAnchoredPosition({broadcastTextRealWidth_ + textDistance, 0});
    setActive(broadcastGuide_.get(), msg.broadcastInfo->broadcastType == BroadcastType::Guide);
    setActive(broadcastWorld_.get(), msg.broadcastInfo->broadcastType == BroadcastType::World);
    // Text wider than the mask is left-aligned and scrolls as two identical copies. Text that fits
    // is centred and stands still, because shouldPlayBroadcastAni_ was set to false by
    // HiddenAllEle.
    if (broadcastTextRealWidth_ > broadcastTextMaskWidth_) {
        if (t1) t1->alignment = TextAnchor::MiddleLeft;
        if (t2) {
            t2->text = text;
            t2->alignment = TextAnchor::MiddleLeft;
        }
        shouldPlayBroadcastAni_ = true;
    } else {
        if (t1) t1->alignment = TextAnchor::MiddleCenter;
        // The second copy only runs behind a scrolling text.
        if (t2) t2->text.clear();
    }
    currentMsg_ = CloneMessage(msg);
    setRowSize(broadcastItemSize);
    currentSizeY_ = broadcastItemSize.y;
    return broadcastItemSize.y;
}

// Picks the side for the message, prepares its send state and switches off the children of its
// Message node. The individual views then turn on only what they need, so a new kind of content
// must activate its own element after this call.
MessageItemShow::Group& MessageItemShow::GetShowEle(const CMessage& msg) {
    Group& g = msg.isSendByMe ? right_ : left_;
    if (msg.isSendByMe) {
        setActive(g.sendState.get(), msg.isQuasiMessage);
        if (msg.isQuasiMessage) {
            // Kept for ResendClick, which has only this id to tell which message should be sent
            // again.
            quasiMessageId_ = msg.quasiMessageId;
            if (auto* r = rectOf(g.sendState.get())) {
                // Gif and emoji rows have a fixed size, so their marker goes to a fixed place. For
                // text the position depends on the bubble and is set in UpdateTextMessage.
                if (msg.messageType == MessageType::Gif) r->setAnchoredPosition(spineSendStatePos);
                else if (msg.messageType == MessageType::Emoji) r->setAnchoredPosition(emojiSendStatePos);
            }
        }
        setActive(g.loading.get(), !msg.sendFailed);
        setActive(g.failed.get(), msg.sendFailed);
        // A failed message freezes the animator, so the rotation of the loading element is put
        // back by hand below instead of staying at the angle it had reached.
        if (ChatAnimator* a = g.sendStateAnimator.get()) a->speed = msg.sendFailed ? 0 : 1;
        if (msg.sendFailed)
            if (GameObject* l = g.loading.get()) l->transform().setLocalRotation(Quaternion::identity());
    }
    setActive(g.root.get(), true);
    if (Transform* m = g.message.get())
        for (std::size_t i = 0; i < m->childCount(); ++i) m->getChild(i).gameObject().setActive(false);
    return g;
}

// Rewrites the name when the title timer fires. The side is derived again from currentMsg_, since
// the timer has no group at hand.
void MessageItemShow::SetNameLabel() {
    Group& g = currentMsg_ && currentMsg_->isSendByMe ? right_ : left_;
    Text* name = g.name.get();
    if (!name || !currentUserInfo_) return;
    // Name and title are escaped because the label interprets rich text; tags inside a user's name
    // are then displayed as characters.
    name->text = CommonUIHandle::EscapeRichText(currentUserInfo_->userName) +
                 CommonUIHandle::EscapeRichText(currentUserInfo_->title.ToString(nowMs()));
}

// Fills name, avatar and frame for the chosen side. It must run after HiddenAllEle, because the
// timer and the loads capture the generation that is current at this moment.
void MessageItemShow::SetUserInfo(Group& g, const CUserInfo& userInfo) {
    currentUserInfo_ = userInfo;
    userId_ = userInfo.userId;
    float left = userInfo.title.GetLeftTimeM(nowMs());
    // A title with time left gets a timer for exactly that time. When it fires, the title text is
    // computed again with the clock of that moment, so the label changes without a redraw of the
    // row.
    if (left > 0) {
        Ref<MessageItemShow> self(this);
        std::uint64_t gen = generation_;
        timeHandle_ = TimeEventMgr::RegisterTimeEvent(left, [self, gen] {
            MessageItemShow* s = self.get();
            if (!s || s->generation_ != gen) return;
            // The event has fired, so the handle is reset before anything else; otherwise
            // HiddenAllEle would later try to remove a timer that is already done.
            s->timeHandle_ = TimeEventHandle::DefaultTimeHandle();
            s->SetNameLabel();
        });
    }
    if (Text* name = g.name.get())
        name->text = CommonUIHandle::EscapeRichText(userInfo.userName) +
                     CommonUIHandle::EscapeRichText(userInfo.title.ToString(nowMs()));

    Ref<MessageItemShow> self(this);
    const std::uint64_t gen = generation_;
    // Shared guard for the loads below: it gives the row only while it exists and still shows the
    // content for which the load was started.
    auto current = [self, gen]() -> MessageItemShow* {
        MessageItemShow* s = self.get();
        return s && s->generation_ == gen ? s : nullptr;
    };
    Ref<Image> icon(static_cast<Image*>(g.avatarIcon.get()));
    std::string avatarId = userInfo.avatarId;
    ResourceManage::GetAvatarAsync(
        avatarId,
        [current, icon](ChatAssetPtr a) {
            if (current()) setSprite(icon, a);
        },
        [avatarId](const std::string&) { ChatLog::Warning("Parlo Get Avatar Failed: avatarId= " + avatarId); });
    // Frame number 0 means no frame, so neither the frame image nor its effect is requested.
    if (userInfo.avatarFrame != 0) {
        std::string frameNo = std::to_string(userInfo.avatarFrame);
        Ref<Image> frame = g.avatarFrame;
        ResourceManage::GetResourceAsync(
            "avatar_frame_" + frameNo, ChatAssetType::Sprite,
            [current, frame](ChatAssetPtr a) {
                if (current()) setSprite(frame, a);
            },
            [frameNo](const std::string&) {
                ChatLog::Warning("Parlo Get Avatar Frame Failed: avatarId= " + frameNo);
            },
            false);
        std::string fxKey = "avatar_frame_fx_" + frameNo;
        Image* frameImg = frame.get();
        if (frameImg) {
            GameObject* pooled = nullptr;
            // An effect from the pool is attached at once. Otherwise it is loaded and instantiated
            // in the callback; in both cases it is recorded in itemExtraObjs_ under fxKey, which
            // is how HiddenAllEle finds it and returns it to the pool.
            if (CommonUIHandle::TryGetObjFromPool(fxKey, pooled) && pooled) {
                pooled->setActive(true);
                pooled->transform().setParent(&frameImg->transform(), false);
                HandleFxObj(*pooled, frameImg->transform());
                itemExtraObjs_[fxKey] = pooled;
            } else {
                ResourceManage::GetResourceAsync(
                    fxKey, ChatAssetType::GameObject,
                    [current, frame, fxKey](ChatAssetPtr a) {
                        MessageItemShow* s = current();
                        Image* f = frame.get();
                        auto tpl = a ? a->as<ObjectTemplate>() : nullptr;
                        // Besides the checks for an outdated row and a missing template, an effect
                        // already recorded under this key ends the callback, as a second copy
                        // would replace the entry and leave the first object without an owner to
                        // return it.
                        if (!s || !f || !tpl || !tpl->root || s->itemExtraObjs_.count(fxKey)) return;
                        GameObject& fx = instantiate(*tpl->root, &f->transform());
                        fx.setActive(true);
                        s->HandleFxObj(fx, f->transform());
                        s->itemExtraObjs_[fxKey] = &fx;
                    },
                    [](const std::string&) {}, false);
            }
        }
    }
}

void MessageItemShow::HandleFxObj(GameObject& fx, Transform& parent) {
    if (auto* r = fx.getComponent<RectTransform>()) r->setAnchoredPosition({0, 0});
    fx.transform().setLocalPosition({0, 0, 0});
    auto* pr = parent.gameObject().getComponent<RectTransform>();
    auto* fr = fx.getComponent<RectTransform>();
    // The effect is scaled evenly by the ratio of the widths: a frame 90 wide around an effect 60
    // wide gives 1.5. An effect without width keeps its scale, which avoids a division by zero.
    if (pr && fr && fr->rect().width > 0) {
        float ratio = pr->rect().width / fr->rect().width;
        if (ratio > 0) fx.transform().setLocalScale({ratio, ratio, ratio});
    }
    CommonUIHandle::SetObjSortingOrderWithDiff(fx, 2);
    CommonUIHandle::SetObjLayer(fx, 5); // the "UI" layer
}

// Draws a user's message. The order is fixed: clear the row, store a copy of the message, choose
// the side, fill in the user, then draw the content by type. The msg argument must not refer to
// this row's own currentMsg_, because HiddenAllEle resets that before msg is read.
float MessageItemShow::UpdateView(const CMessage& msg, const CUserInfo& userInfo) {
    HiddenAllEle();
    currentMsg_ = CloneMessage(msg);
    Group& g = GetShowEle(msg);
    SetUserInfo(g, userInfo);
    float height = 0;
    switch (msg.messageType) {
    case MessageType::Text:
        height = UpdateTextMessage(g, msg, false);
        break;
    case MessageType::Broadcast:
        ChatLog::Error("boardcast message has userinfo");
        height = 0;
        break;
    case MessageType::Emoji:
        height = UpdateBigEmoji(g, msg);
        break;
    case MessageType::Gif:
        height = UpdateSpineEmoji(g, msg);
        break;
    case MessageType::GuildInvite:
        // UpdateGuildInviteMessage dereferences messageExtra, so an invitation without it takes
        // the general path, which ends in the "not supported" text if no view is configured.
        height = msg.messageExtra ? UpdateGuildInviteMessage(g, msg) : UpdateExtraView(g, msg, userInfo);
        break;
    default:
        height = UpdateExtraView(g, msg, userInfo);
        break;
    }
    currentSizeY_ = height;
    return height;
}

// Shows text in the bubble, fits the bubble to it and returns the row height. UpdateExtraView also
// calls it, either for the text part above an extra view or, with isUnSupport set, to replace the
// message with a localized notice.
float MessageItemShow::UpdateTextMessage(Group& g, const CMessage& msg, bool isUnSupport) {
    setActive(g.bubbleFrame.get(), true);
    RectTransform* bubble = rectOf(g.bubbleFrame.get());
    // The bubble is first put back to its default size, so the label is not measured within the
    // size left by an earlier message.
    if (bubble) bubble->setSizeDelta(defaultMessageFrameRectSize);
    setRowSize(defaultItemRectSize);
    std::string shown;
    if (isUnSupport) {
        shown = CommonUIHandle::GetLangCustom("CURRENT_VERSION_NOT_SUPPORT");
    } else {
        shown = msg.message;
        CommonUIHandle::ApplyDisplayRewrites(shown, msg);
    }
    Text* label = g.content.get();
    if (label) label->text = shown;
    float W = rectWidth(label), w = textWidth(label), h = textHeight(label);
    Vector2 size = defaultMessageFrameRectSize;
    RectTransform* sendState = rectOf(g.sendState.get());
    // Short text shrinks the bubble to the text plus 20. With a label 300 wide and a text of 120
    // the bubble becomes 140 wide. A text of 295 fails the test, since 300 is not greater than
    // 305, and gets the full width.
    if (W > w + 10) {
        if (msg.isSendByMe && label) label->alignment = TextAnchor::UpperRight;
        size = {w + 20, std::max(h + 20, lineHeight)};
        // The send state moves by the width the bubble gave up: a default of 400 and a bubble of
        // 140 shift it by 260.
        if (msg.isQuasiMessage && sendState)
            sendState->setAnchoredPosition({defaultMessageFrameRectSize.x - size.x + textSendStateDefaultPos.x,
                                            textSendStateDefaultPos.y});
    } else {
        if (label) label->alignment = TextAnchor::UpperLeft;
        // The height is the larger of the measured text plus 20 and an estimate from the line
        // count. A text of 700 in a frame of 300 counts as 3 lines, each taken as lineHeight less
        // 5.
        size = {defaultMessageFrameRectSize.x,
                std::max(h + 20, std::ceil(w / defaultMessageFrameRectSize.x) * (lineHeight - 5))};
        // Here the bubble has its full width, so the send state moves only vertically, by half of
        // the extra height: with a lineHeight of 45 and a bubble of 125 the shift is -40.
        if (msg.isQuasiMessage && sendState)
            sendState->setAnchoredPosition({textSendStateDefaultPos.x,
                                            (lineHeight - size.y) / 2 + textSendStateDefaultPos.y});
    }
    if (bubble) bubble->setSizeDelta(size);
    float rowH = defaultItemRectSize.y;
    // The default row already has room for a default bubble, so only the excess is added. A row of
    // 100 with a default bubble of 50 becomes 130 when the bubble needs 80.
    if (size.y > defaultMessageFrameRectSize.y) rowH += size.y - defaultMessageFrameRectSize.y;
    setRowSize({defaultItemRectSize.x, rowH});
    return rowH;
}

float MessageItemShow::UpdateBigEmoji(Group& g, const CMessage& msg) {
    ChatLog::Debug("Show Emoji Message: " + msg.message);
    setActive(g.bigEmoji ? &g.bigEmoji->gameObject() : nullptr, true);
    Ref<MessageItemShow> self(this);
    const std::uint64_t gen = generation_;
    Ref<Image> img = g.bigEmoji;
    ResourceManage::GetEmojiAsync(
        BIG_EMOJI_INDEX, msg.message,
        [self, gen, img](ChatAssetPtr a) {
            MessageItemShow* s = self.get();
            if (s && s->generation_ == gen) setSprite(img, a);
        },
        [](const std::string& e) { ChatLog::Warning("Parlo get big emoji failed: " + e); });
    setRowSize(bigEmojiItemSize);
    return bigEmojiItemSize.y;
}

float MessageItemShow::UpdateSpineEmoji(Group& g, const CMessage& msg) {
    ChatLog::Debug("Show Gif Message: " + msg.message);
    if (ChatSkeletonGraphic* spine = g.spine.get()) {
        spine->gameObject().setActive(true);
        spine->SetAnimation(0, msg.message, true);
    }
    setRowSize(spineEmojiItemSize);
    return spineEmojiItemSize.y;
}

// Applies the outline stored for the current card and then sets the text. outlineColor_ and
// outlineWidth_ must be filled beforehand; without a colour or with a width of 0 the label only
// receives its text. An unreadable colour still gets the width, with the label's present outline
// colour.
void MessageItemShow::SetTextWithOutline(Text* label, const std::string& text) {
    if (!label) return;
    if (!outlineColor_.empty() && outlineWidth_ > 0)
        if (auto* rich = dynamic_cast<RichText*>(label)) {
            if (auto c = ColorUtility::TryParseHtmlString(outlineColor_)) rich->setOutlineColor(*c);
            rich->setOutlineWidth(outlineWidth_);
        }
    label->text = text;
}

// Card backgrounds are reused between messages, so the handler of the previous invitation is
// removed before the new one is added. Without that, one click would also open the earlier
// invitations. inviteClicks_ keeps the delegate per background, because removal needs the same
// delegate that was added.
void MessageItemShow::ReplaceInviteClick(GameObject* bg, const std::string& clickParam) {
    if (!bg) return;
    auto& l = EventTriggerListener::GetListener(*bg);
    auto old = inviteClicks_.find(bg);
    if (old != inviteClicks_.end()) l.onPointClickWithoutParams.remove(old->second);
    auto click = Delegate<void()>::from([clickParam] { ExtendHook::HandleCuildInvite(clickParam); });
    l.onPointClickWithoutParams.add(click);
    inviteClicks_[bg] = click;
}

// Draws an invitation card and returns its fixed height; messageExtra must be set. The number of
// content words selects the layout: fewer than two use the old card, two or more the new one.
// Further words are optional: index 1 is the recruiting text, 2 the icon parts, 3 the member count
// and 4 the outline.
float MessageItemShow::UpdateGuildInviteMessage(Group& g, const CMessage& msg) {
    const auto& invite = msg.messageExtra->inviteInfo;
    // A missing inviteInfo becomes an empty invitation, which shows the old card with an empty
    // title and click tip.
    GameInvite info = invite ? *invite : GameInvite{};
    std::vector<std::string> args;
    for (const auto& w : info.content) args.push_back(CommonUIHandle::MessageExtraTextWordToString(w));
    // Another user's text cannot bring tags of its own into the card.
    std::string pattern = msg.isSendByMe ? msg.message : CommonUIHandle::EscapeRichText(msg.message);
    std::string infoText = CommonUIHandle::FormatPlaceholders(pattern, args);
    auto wordText = [](const TextWord& w) { return CommonUIHandle::EscapeRichText(w.text.value_or("")); };
    Ref<MessageItemShow> self(this);
    const std::uint64_t gen = generation_;

    if (info.content.size() < 2) {
        ChatLog::Debug("UpdateGuildInviteMessage: " + msg.message);
        GameObject* card = g.guildInvite.get();
        setActive(card, true);
        Transform* c = card ? &card->transform() : nullptr;
        Ref<Image> bg = at<Image>(c, "Bg");
        ResourceManage::GetResourceAsync(
            guildShareLinkBg, ChatAssetType::Sprite,
            [self, gen, bg](ChatAssetPtr a) {
                MessageItemShow* s = self.get();
                if (s && s->generation_ == gen) setSprite(bg, a);
            },
            [](const std::string& e) { ChatLog::Warning("Parlo get guild invite image failed: " + e); }, true);
        ReplaceInviteClick(objAt(c, "Bg"), info.backgroundImage.clickParam.value_or(""));
        SetTextWithOutline(at<Text>(c, "GuildName"), wordText(info.title));
        SetTextWithOutline(at<Text>(c, "CheckDetail"), wordText(info.clickTip));
        SetTextWithOutline(at<Text>(c, "GuildInfo"), infoText);
        setRowSize(guildInviteSize);
        return guildInviteSize.y;
    }

    ChatLog::Debug("UpdateGuildInviteMessage New: " + msg.message);
    GameObject* card = g.guildInviteNew.get();
    setActive(card, true);
    Transform* c = card ? &card->transform() : nullptr;
    ReplaceInviteClick(objAt(c, "Bg"), info.backgroundImage.clickParam.value_or(""));
    // Read ahead of the labels, although it is the last word, because SetTextWithOutline uses the
    // stored values. "#FF8800_0.2" gives the colour "#FF8800" and the width 0.2.
    if (info.content.size() >= 5) {
        auto parts = CommonUIHandle::SplitText(info.content[4].text.value_or(""), "_");
        if (parts.size() >= 2) {
            outlineColor_ = parts[0];
            char* end = nullptr;
            // The whole part has to be a number: "0.2px" is rejected because parsing stops before
            // the end. An accepted width is limited to the range 0 to 1, so 3 becomes 1.
            float wv = std::strtof(parts[1].c_str(), &end);
            // A width that is not a number, or not finite, changes nothing.
            if (end != parts[1].c_str() && *end == '\0' && std::isfinite(wv))
                outlineWidth_ = std::clamp(wv, 0.0f, 1.0f);
        }
    }
    SetTextWithOutline(at<Text>(c, "GuildName"), wordText(info.title));
    if (Text* t = at<Text>(c, "CheckDetail")) t->text = wordText(info.clickTip);
    SetTextWithOutline(at<Text>(c, "GuildInfo"), infoText);
    if (Text* t = at<Text>(c, "RecruitContent")) t->text = wordText(info.content[1]);
    if (info.content.size() >= 3) {
        // The parts are the main icon, the sub icon and the colour of the sub icon, in that order.
        // With "12|7|#FF0000", icon 12 is loaded, icon 7 goes on top of it as SubIcon, and the
        // tint is red; the last two may be left out.
        auto parts = CommonUIHandle::SplitText(info.content[2].text.value_or(""), "|");
        Ref<Image> icon = at<Image>(c, "GuildIcon");
        Ref<Image> sub = at<Image>(c, "GuildIcon/SubIcon");
        // Builds an error callback that owns a copy of the icon name, since the load may finish
        // after parts has gone out of scope.
        auto failed = [](std::string name) {
            return [name](const std::string&) { ChatLog::Warning("Parlo Get Guild Icon Failed: iconId= " + name); };
        };
        ResourceManage::GetGuildIconAsync(
            parts[0],
            [self, gen, icon](ChatAssetPtr a) {
                MessageItemShow* s = self.get();
                if (s && s->generation_ == gen) setSprite(icon, a);
            },
            failed(parts[0]));
        if (parts.size() >= 2)
            ResourceManage::GetGuildIconAsync(
                parts[1],
                [self, gen, sub](ChatAssetPtr a) {
                    MessageItemShow* s = self.get();
                    if (s && s->generation_ == gen) setSprite(sub, a);
                },
                failed(parts[1]));
        if (parts.size() >= 3)
            if (auto colour = ColorUtility::TryParseHtmlString(parts[2]))
                if (Image* si = sub.get()) si->color = *colour;
    }
    if (info.content.size() >= 4) SetTextWithOutline(at<Text>(c, "Member/Count"), wordText(info.content[3]));
    setRowSize(guildInviteSizeNew);
    return guildInviteSizeNew.y;
}

// Shows message types that have a configured view, with optional normal text above it. The view
// object comes from the pool if possible, otherwise from the entry's template. If the result has
// no height, the row falls back to the "not supported" text.
float MessageItemShow::UpdateExtraView(Group& g, const CMessage& msg, const CUserInfo& userInfo) {
    const MessageContentItem* item = ContentItemFor(msg.messageType);
    float height = 0;
    if (item) {
        if (item->useBaseTextContent) height = UpdateTextMessage(g, msg, false);
        std::string key = MessageTypeName(msg.messageType);
        GameObject* obj = nullptr;
        Transform* parent = g.message.get();
        if (CommonUIHandle::TryGetObjFromPool(key, obj) && obj) {
            obj->setActive(true);
            obj->transform().setParent(parent, false);
            // A pooled object still has the placement from its last use, so position and scale are
            // reset. A fresh instance already has those of its template.
            if (auto* r = obj->getComponent<RectTransform>()) r->setAnchoredPosition({0, 0});
            obj->transform().setLocalScale({1, 1, 1});
        } else if (GameObject* tmp = item->tmp.get(); tmp && parent) {
            obj = &instantiate(*tmp, parent);
            obj->setActive(true);
        }
        if (obj) {
            if (auto* view = obj->getComponent<MessageShowBase>()) {
                // Turns the row height back into a bubble height. With a default row of 100, a
                // default bubble of 50 and a text row of 130, the view is told 80, which is the
                // height of the bubble above it.
                float textHeightArg = height - defaultItemRectSize.y + defaultMessageFrameRectSize.y;
                height += view->UpdateValue(msg, userInfo, textHeightArg);
            }
            itemExtraObjs_[key] = obj;
            // UpdateTextMessage has already sized the row for the text, so the size is set again
            // only when the view has changed the height.
            if (rowHeight() != height) setRowSize({defaultItemRectSize.x, height});
        }
    }
    if (height == 0) {
        ChatLog::Warning(std::string("Unknown message type: ") + MessageTypeName(msg.messageType));
        height = UpdateTextMessage(g, msg, true);
    }
    return height;
}

// Hands a translation over from another thread. The text is stored under the lock before the flag
// is raised, and update does the drawing, so no UI element is touched here. If two texts arrive
// before the next update, only the later one is shown.
void MessageItemShow::SetAddTranslateMessage(const std::string& message) {
    {
        std::lock_guard lk(*translateMu_);
        translateMessage_ = message;
    }
    shouldAddTranslateMessage_->store(true, std::memory_order_release);
}

void MessageItemShow::update() {
    // The flag is taken down before the text is copied. A text that arrives in between raises it
    // again and is handled in the next update, so none is left waiting.
    if (shouldAddTranslateMessage_->exchange(false, std::memory_order_acq_rel)) {
        std::string text;
        {
            std::lock_guard lk(*translateMu_);
            text = translateMessage_;
        }
        AddTranslateMessage(text);
    }
    if (shouldPlayBroadcastAni_) BroadcastStep();
}

// Shows the translation in a second bubble below the message and enlarges both the row and the
// list content around it. It must run on the UI side, which is why SetAddTranslateMessage only
// leaves the text for update.
void MessageItemShow::AddTranslateMessage(const std::string& text) {
    ChatLog::Debug("translation: " + text);
    GameObject* bubble = left_.bubbleTrans.get();
    if (!bubble) return;
    if (text.empty()) {
        bubble->setActive(false);
        return;
    }
    // Only another user's message has a translation bubble.
    if (!left_.root || !left_.root->activeSelf()) return;
    RectTransform* r = bubble->getComponent<RectTransform>();
    // The height already taken up by a visible translation. Replacing a bubble of 45 with one of
    // 65 then adds only 20 to the row instead of 65.
    float before = bubble->activeSelf() && r ? r->sizeDelta().y : 0;
    bubble->setActive(true);
    if (r) r->setSizeDelta(defaultMessageFrameRectSize);
    Text* label = left_.transContent.get();
    if (label) label->text = text;
    float W = rectWidth(label), w = textWidth(label), h = textHeight(label);
    Vector2 size = W > w + 10 ? Vector2{w + 20, std::max(h + 20, 45.0f)}
                              : Vector2{defaultMessageFrameRectSize.x, h + 20};
    if (r) {
        r->setSizeDelta(size);
        RectTransform* main = rectOf(left_.bubbleFrame.get());
        // The bubble is placed 10 below the lower edge of the message bubble, whose height
        // UpdateTextMessage has fitted to its text.
        if (main)
            r->setAnchoredPosition({r->anchoredPosition().x, main->anchoredPosition().y - main->sizeDelta().y - 10});
    }
    float grow = size.y - before;
    setRowSize({defaultItemRectSize.x, rowHeight() + grow});
    // The list content grows by the same amount as the row, and the event sent at the end asks for
    // the layout to be rebuilt with the new sizes.
    if (Transform* parent = transform().parent())
        if (auto* content = parent->gameObject().getComponent<RectTransform>()) content->setSizeDelta({content->sizeDelta().x, content->sizeDelta().y + grow});
    currentSizeY_ = rowHeight();
    EventManage::SendEvent(Events::forceRebuildLayoutEvent());
}

// Moves both copies left by the same distance, scaled by the frame time so that the pace does not
// depend on the frame rate. With a text of 400 and a gap of 50, a copy that passes -450 jumps to
// 450; the other is then near 0, so the text seems to run on without end.
void MessageItemShow::BroadcastStep() {
    float dt = Engine::current().time().deltaTime();
    float wrapAt = broadcastTextRealWidth_ + textDistance;
    for (Text* t : {broadcastText1_.get(), broadcastText2_.get()}) {
        RectTransform* r = rectOf(t);
        if (!r) continue;
        float x = r->anchoredPosition().x - dt * speed;
        if (x < -wrapAt) x = wrapAt;
        r->setAnchoredPosition({x, 0});
    }
}

// Runs while the avatar is held. If AvatarUp does not stop it before pressTimeThreshold, it sets
// the flag that makes AvatarClick ignore the click that follows, and sends the long-press event.
// Real time is used, so a changed game speed does not alter the threshold.
Routine MessageItemShow::AvatarPressWait() {
    co_await secondsRealtime(pressTimeThreshold);
    pressEventHasTrigger_ = true;
    PressUserAvatar e;
    if (currentUserInfo_) {
        e.userId = currentUserInfo_->userId;
        e.userName = currentUserInfo_->userName;
    }
    EventManage::SendEvent(e);
}

void MessageItemShow::AvatarDown() {
    // Cleared at the start of a press, so a long press suppresses only its own click and not the
    // next one.
    pressEventHasTrigger_ = false;
    stopRoutine(avatarPressRoutine_);
    avatarPressRoutine_ = startRoutine(AvatarPressWait());
}

void MessageItemShow::AvatarUp() {
    if (avatarPressRoutine_) stopRoutine(avatarPressRoutine_);
}

void MessageItemShow::AvatarClick() {
    if (pressEventHasTrigger_) return;
    ClickUserAvatar e;
    e.userId = userId_;
    EventManage::SendEvent(e);
}

// A long press on the bubble passes on the row's transform, from which the receiver can find the
// row. The bubble has no click handler here, so no flag is needed to tell the two gestures apart.
Routine MessageItemShow::BubblePressWait() {
    co_await secondsRealtime(pressTimeThreshold);
    MessagePressEvent e;
    e.messageItem = &transform();
    EventManage::SendEvent(e);
}

void MessageItemShow::BubbleDown() {
    // Stops a wait that may still be running, so that one press cannot lead to two events.
    stopRoutine(messagePressRoutine_);
    messagePressRoutine_ = startRoutine(BubblePressWait());
}

void MessageItemShow::BubbleUp() {
    if (messagePressRoutine_) stopRoutine(messagePressRoutine_);
}

void MessageItemShow::ResendClick() {
    ReSendChatMessageEvent e;
    // The id was stored by GetShowEle when it last drew one of the user's own quasi messages in
    // this row.
    e.quasiMessageId = quasiMessageId_;
    EventManage::SendEvent(e);
}

} // namespace zq::parlo
