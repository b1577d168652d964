/*
 * Joins the chat lists, title, input strip and floating panels into one window. awake() finds the
 * parts, hands them callbacks and measures the default layout; start() registers for data events,
 * fills the lists and starts the first slide. User actions come in through the callbacks and leave
 * as commands or store calls, while data events come in through the WindowEventState registered
 * with the event manager. The keyboard and the emoji panel resize the same content area and lift
 * the same input strip, so the emoji panel is closed before the keyboard's layout is applied.
 * onDestroy() takes the event handlers off again.
 */
#include "chat/client/ui/main_window_controller.h"
#include "chat/client/ui/node_path.h"

#include "chat/client/c_command.h"
#include "chat/client/common_ui_handle.h"
#include "chat/client/data/chat_data_lock.h"
#include "chat/client/data/chat_log.h"
#include "chat/client/data/data_controller.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/time_event_mgr.h"
#include "chat/client/data/user_data.h"
#include "chat/client/extend_hook.h"
#include "chat/client/message_translate.h"
#include "chat/client/system_controller.h"
#include "chat/client/ui/channel_scroll_show.h"
#include "chat/client/ui/chat_scroll_show.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "chat/client/ui/input_area.h"
#include "chat/client/ui/k_scroll_rect.h"
#include "chat/client/ui/language_panel.h"
#include "chat/client/ui/message_item_show.h"
#include "chat/client/ui/mute_tip.h"
#include "chat/client/ui/no_draw_ray_cast.h"
#include "chat/client/ui/option_panel.h"
#include "chat/client/ui/tip.h"
#include "chat/client/ui/title_area.h"
#include "chat/client/ui/window_event_state.h"
#include "platform/engine/clipboard.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace zq::parlo {

namespace {
std::string number(float v) { return std::to_string(v); }

// Binds the handler to the shared state, not to the window. unregisterOne has to build its
// delegate from the same state and method, or it would not match the one added here.
template <class E>
void registerOne(const std::shared_ptr<WindowEventState>& s, void (WindowEventState::*m)(const E&)) {
    EventManage::RegisterEvent<E>(Delegate<void(const E&)>::of(s, m));
}
template <class E>
void unregisterOne(const std::shared_ptr<WindowEventState>& s, void (WindowEventState::*m)(const E&)) {
    EventManage::UnRegisterEvent<E>(Delegate<void(const E&)>::of(s, m));
}
} // namespace

// These accessors return null when awake() found no such part, so callers have to check.
ChatScrollShow* MainWindowController::chatScrollShow() const { return chatScrollShow_.get(); }
ChannelScrollShow* MainWindowController::channelScrollShow() const { return channelScrollShow_.get(); }
InputArea* MainWindowController::inputArea() const { return inputArea_.get(); }
TitleArea* MainWindowController::titleArea() const { return titleArea_.get(); }
GameObject* MainWindowController::floatLayer() const { return floatLayer_.get(); }
RectTransform* MainWindowController::inputAreaRect() const { return inputAreaRect_.get(); }
RectTransform* MainWindowController::chatModel() const { return chatModel_.get(); }
RectTransform* MainWindowController::channelModel() const { return channelModel_.get(); }

// Passes the references set in the layout through the remap of a copied object. Those that awake()
// looks up are left out, as awake() finds them in the window's own tree; a new reference set in
// the layout belongs in this list.
void MainWindowController::remapReferences(const ObjectRemap& copies) {
    copies.apply(chatScrollView);
    copies.apply(channelScrollView);
    copies.apply(chatTouchRecv);
    copies.apply(channelTouchRecv);
    copies.apply(pressPanelTmp);
    copies.apply(LangOption);
    copies.apply(InputPaste);
    copies.apply(Tip);
}

// The lookups come first because the wiring and measuring further down use the references they
// fill. A part may be absent from the layout: its reference is then null and the steps that need
// it are skipped.
void MainWindowController::awake() {
    Transform& t = transform();
    if (GameObject* g = chatScrollView.get()) chatScrollShow_ = g->getComponent<ChatScrollShow>();
    if (GameObject* g = channelScrollView.get()) channelScrollShow_ = g->getComponent<ChannelScrollShow>();
    chatModel_ = componentAt<RectTransform>(t, "Main/Chat");
    channelModel_ = componentAt<RectTransform>(t, "Main/Channel");
    titleArea_ = componentAt<TitleArea>(t, "Main/Chat/Title");
    inputAreaObj_ = objectAt(t, "Main/Chat/InputArea");
    inputAreaRect_ = componentAt<RectTransform>(t, "Main/Chat/InputArea");
    inputArea_ = componentAt<InputArea>(t, "Main/Chat/InputArea");
    contentAreaObj_ = objectAt(t, "Main/Chat/ContentArea");
    contentAreaRect_ = componentAt<RectTransform>(t, "Main/Chat/ContentArea");
    if (GameObject* c = contentAreaObj_.get()) backBottom_ = objectAt(c->transform(), "MessagePanel/BackDown");
    floatLayer_ = objectAt(t, "Main/Float");
    floatRayCast_ = componentAt<NoDrawRayCast>(t, "Main/Float");
    defaultObjPool_ = objectAt(t, "Main/ObjPool");

    // With nothing floating, the layer has to let taps through to the chat under it.
    setFloatCatching(false);
    if (GameObject* pool = defaultObjPool_.get()) {
        pool->setActive(false);
        auto config = SettingInfo::GetGameConfigInfo();
        // The host's holder of pooled views may outlive the window.
        Transform* host = config ? config->objPool.get() : nullptr;
        CommonUIHandle::InitObjPollParent(host, &pool->transform());
    }
    if (GameObject* list = chatScrollView.get())
        if (Transform* content = list->transform().find("Viewport/Content"))
            chatContentCanvasGroup_ = content->gameObject().getComponent<CanvasGroup>();
    if (GameObject* input = inputAreaObj_.get()) inputAreaCanvasGroup_ = input->getComponent<CanvasGroup>();

    // The callbacks are stored in other objects, so they go through this reference and do nothing
    // once the window is gone.
    Ref<MainWindowController> self(this);
    auto call = [self](void (MainWindowController::*m)()) {
        return [self, m] {
            if (MainWindowController* w = self.get()) (w->*m)();
        };
    };
    if (TitleArea* title = titleArea_.get()) title->toggleClick = call(&MainWindowController::ToggleChannel);
    if (InputArea* input = inputArea_.get()) {
        input->sendChatMessage = [self](const std::string& m, MessageType type,
                                        std::shared_ptr<const MessageExtra> extra) {
            if (MainWindowController* w = self.get()) w->SendChatMessage(m, type, std::move(extra));
        };
        input->clickEmojiIcon = call(&MainWindowController::ClickEmojiIcon);
        input->changeLayoutWithMultiline = [self](float d) {
            if (MainWindowController* w = self.get()) w->ReduceContentAreaHeight(d);
        };
        input->changeLayoutWithKeyboard = [self](float h) {
            if (MainWindowController* w = self.get()) w->ChangeLayoutWithKeyboard(h);
        };
        input->hiddenKeyboard = call(&MainWindowController::HiddenKeyboard);
        input->openPaste = call(&MainWindowController::OpenPaste);
    }
    if (ChannelScrollShow* channels = channelScrollShow_.get()) {
        channels->onChannelClick = [](const ChannelKey& key) { SettingData::SetChannel(key); };
        channels->UpdateChatTitleArea = call(&MainWindowController::UpdateTitleArea);
    }
    if (ChatScrollShow* list = chatScrollShow_.get())
        list->setReadMark = [self](const ChannelKey& key) {
            if (MainWindowController* w = self.get()) w->SetReadMarkToEnd(key);
        };
    if (KScrollRect* k = chatTouchRecv.get()) {
        k->dragStart = [self](PointerEventData& e) {
            if (MainWindowController* w = self.get()) w->CommonDragStart(e);
        };
        k->horizontalDrag = [self](float x) {
            if (MainWindowController* w = self.get()) w->CommonHorizontalDrag(x);
        };
        k->horizontalDragEnd = call(&MainWindowController::CommonHorizontalDragEnd);
        k->verticalDragEnd = call(&MainWindowController::VerticalDragEnd);
    }
    if (KScrollRect* k = channelTouchRecv.get()) {
        k->dragStart = [self](PointerEventData& e) {
            if (MainWindowController* w = self.get()) w->ChannelDragStart(e);
        };
        k->horizontalDrag = [self](float x) {
            if (MainWindowController* w = self.get()) w->ChannelHorizontalDrag(x);
        };
        k->horizontalDragEnd = call(&MainWindowController::ChannelHorizontalDragEnd);
    }

    // Measured once: the later layout changes are computed from these.
    auto* window = gameObject().getComponent<RectTransform>();
    Rect size = window ? window->rect() : Rect{};
    if (RectTransform* c = contentAreaRect_.get()) {
        // sizeDelta is the difference from the size given by the anchors, so for an area stretched
        // over the window a height of 1000 and a delta of -200 give a viewport of 800.
        contentViewportHeight_ = size.height + c->sizeDelta().y;
        contentAreaDefaultSizeY_ = c->sizeDelta().y;
        ChatLog::Info("Parlo content area height " + number(contentAreaDefaultSizeY_));
    }
    if (ChatScrollShow* list = chatScrollShow_.get()) list->contentAreaHeight = contentViewportHeight_;
    if (RectTransform* in = inputAreaRect_.get()) {
        if (InputArea* input = inputArea_.get()) input->inputAreaWidth = size.width + in->sizeDelta().x;
        inputAreaDefaultAnchoredPosY_ = in->anchoredPosition().y;
        // How far the text field stands above the bottom, summed over the strip's position and the
        // field's position inside it. ChangeLayoutWithKeyboard() takes this off the lift, as the
        // field is already that far up.
        inputFieldToBottom_ = in->anchoredPosition().y;
        if (auto* field = componentAt<RectTransform>(in->transform(), "InputField"))
            inputFieldToBottom_ += field->anchoredPosition().y;
    }
    // Later divides the keyboard's height to turn it into layout units, so it must not be zero.
    screenScall_ = transform().localScale().x;
    if (auto* scaler = gameObject().getComponentInParent<CanvasScaler>(true))
        ChatLog::Info("Parlo reference height " + number(scaler->referenceResolution.y));
    ChatLog::Info("Parlo screen " + std::to_string(Engine::current().screen().height) + " x " +
                  std::to_string(Engine::current().screen().width));
    if (EventSystem* es = EventSystem::current()) {
        // The threshold belongs to the event system and not to this window, so the old value is
        // kept for restoreDragThreshold().
        defaultDragThreshold_ = static_cast<int>(es->pixelDragThreshold);
        es->pixelDragThreshold = static_cast<float>(chatDragThreshold);
    }
    // The channel panel's width is how far both models slide to the right when the channel list is
    // shown.
    if (RectTransform* ch = channelModel_.get()) maxOffset_ = ch->rect().width;
    if (RectTransform* in = inputAreaRect_.get()) {
        // The type list counts on top of the panel's own height: 400 and 80 would lift the input
        // strip by 480.
        emojiPanelHeight_ = 0;
        if (auto* p = componentAt<RectTransform>(in->transform(), "EmojiPanel")) emojiPanelHeight_ += p->rect().height;
        if (auto* p = componentAt<RectTransform>(in->transform(), "EmojiPanel/EmojiTypeList"))
            emojiPanelHeight_ += p->rect().height;
    }
    CommonUIHandle::InitMaterialsPool();
}

void MainWindowController::start() {
    if (auto* canvas = gameObject().getComponentInParent<Canvas>(true)) {
        CommonUIHandle::InitCanvasRootSortingOrder(canvas->effectiveSortingOrder());
        CommonUIHandle::InitUICamera(canvas->worldCamera.get());
    }
    TimeEventMgr::Update(Engine::current().time().deltaTime());
    // Registered before the stores are read, and the read and the queueing
    // of its result under the stores' lock: a push meanwhile is queued
    // before the clearing event, which drops it, or after, as a new row.
    RegisterEvent();
    RegisterUIEvent();
    {
        ChatDataGuard g(ChatDataLock::Mutex());
        auto channels = SettingData::GetTotalChannelInfos();
        if (!channels.empty())
            if (ChannelScrollShow* list = channelScrollShow_.get()) {
                InitChannelEvent init;
                for (auto& [key, info] : channels) init.channelInfos[key] = CChannelInfo::CopyOf(info);
                list->SetInitView(init);
            }
        SwitchChannelEvent sw;
        sw.channel = SettingData::SelectChannel();
        // The current selection is treated as a switch without waiting for an event, which resets
        // the scroll state, hides the back-to-bottom button and moves the read mark.
        SetSwitchChannel(sw);
        if (ChatScrollShow* list = chatScrollShow_.get()) {
            list->TrySetUpdateBarValue();
            list->SetUpdateView(ChatScrollShow::RebuildEvent());
        }
    }
    // This flips showChannel_, so the window opens in the state opposite to the field's initial
    // value.
    ToggleChannel();
}

void MainWindowController::RegisterEvent() {
    // A second pass would add each handler twice, so an existing state means that registration is
    // already done.
    if (events_) return;
    events_ = std::make_shared<WindowEventState>();
    // The window pointer and the queues are filled in before the first handler is registered,
    // because an event may arrive right after that. A list that is absent leaves its queue unset.
    events_->window = this;
    events_->mainQueue = &Engine::current().mainThreadQueue();
    if (ChatScrollShow* list = chatScrollShow_.get()) events_->messages = list->queue();
    if (ChannelScrollShow* list = channelScrollShow_.get()) events_->channels = list->queue();
    auto& s = events_;
    registerOne(s, &WindowEventState::SetUpdateMessageView);
    registerOne(s, &WindowEventState::SetInitChannelInfo);
    registerOne(s, &WindowEventState::SetUpdateChannelView);
    registerOne(s, &WindowEventState::SetSwitchChannel);
    registerOne(s, &WindowEventState::SetDeleteChannel);
    registerOne(s, &WindowEventState::SetAddNewChannel);
    registerOne(s, &WindowEventState::ReSendChatMessage);
    registerOne(s, &WindowEventState::HandleClickUserAvatar);
    registerOne(s, &WindowEventState::HandlePressUserAvatar);
    registerOne(s, &WindowEventState::HandleMessagePressEvent);
    registerOne(s, &WindowEventState::ForceReBuildLayoutHandle);
    registerOne(s, &WindowEventState::CreateTip);
    registerOne(s, &WindowEventState::CreateChangeLanguagePanel);
    registerOne(s, &WindowEventState::SetChangeInputFieldState);
    registerOne(s, &WindowEventState::CloseChat);
}

// Has to name the same handlers as RegisterEvent(); one left out here would stay registered after
// the window is gone. Without a prior registration it does nothing.
void MainWindowController::UnRegisterEvent() {
    if (!events_) return;
    auto s = events_;
    // Cleared before the handlers come off, so an event that arrives partway through the list
    // meets a cleared state.
    s->clear();
    unregisterOne(s, &WindowEventState::SetUpdateMessageView);
    unregisterOne(s, &WindowEventState::SetInitChannelInfo);
    unregisterOne(s, &WindowEventState::SetUpdateChannelView);
    unregisterOne(s, &WindowEventState::SetSwitchChannel);
    unregisterOne(s, &WindowEventState::SetDeleteChannel);
    unregisterOne(s, &WindowEventState::SetAddNewChannel);
    unregisterOne(s, &WindowEventState::ReSendChatMessage);
    unregisterOne(s, &WindowEventState::HandleClickUserAvatar);
    unregisterOne(s, &WindowEventState::HandlePressUserAvatar);
    unregisterOne(s, &WindowEventState::HandleMessagePressEvent);
    unregisterOne(s, &WindowEventState::ForceReBuildLayoutHandle);
    unregisterOne(s, &WindowEventState::CreateTip);
    unregisterOne(s, &WindowEventState::CreateChangeLanguagePanel);
    unregisterOne(s, &WindowEventState::SetChangeInputFieldState);
    unregisterOne(s, &WindowEventState::CloseChat);
    events_.reset();
}

void MainWindowController::RegisterUIEvent() {
    Ref<MainWindowController> self(this);
    // A tap that reaches the layer itself dismisses everything on it. The layer takes taps only
    // while setFloatCatching(true) is in force.
    if (GameObject* f = floatLayer_.get())
        EventTriggerListener::GetListener(*f).onPointClickWithoutParams.add(Delegate<void()>::from([self] {
            if (MainWindowController* w = self.get()) {
                w->setFloatCatching(false);
                w->clearFloatLayer();
            }
        }));
    if (GameObject* b = backBottom_.get())
        EventTriggerListener::GetListener(*b).onPointClickWithoutParams.add(Delegate<void()>::from([self] {
            MainWindowController* w = self.get();
            if (!w) return;
            if (ChatScrollShow* list = w->chatScrollShow_.get()) list->MoveScrollBarToBottom();
            if (GameObject* bb = w->backBottom_.get()) bb->setActive(false);
        }));
}

void MainWindowController::update() {
    TimeEventMgr::Update(Engine::current().time().deltaTime());
    // The exchange takes the request and resets it in one step, so a request set from another
    // thread is neither lost nor handled twice. The mute setting is read afterwards: a change that
    // comes later raises the flag again and is picked up on a following frame.
    if (events_ && events_->shouldOpenInputField.exchange(false, std::memory_order_acq_rel)) {
        auto mute = SettingInfo::GetMuteSetting(MuteType::INPUT_FIELD);
        if (InputArea* input = inputArea_.get()) input->ChangeInputFieldState(!mute.state, MuteTip::Text(mute));
    }
}

// The handlers go first, so that no new event is delivered to the window while the pool is cleared
// and the drag threshold put back.
void MainWindowController::onDestroy() {
    UnRegisterEvent();
    CommonUIHandle::TryClearObjPool();
    restoreDragThreshold();
}

// Runs from both CloseChat() and onDestroy(). The saved value is not changed here, so a second run
// writes the same number.
void MainWindowController::restoreDragThreshold() {
    if (EventSystem* es = EventSystem::current()) es->pixelDragThreshold = static_cast<float>(defaultDragThreshold_);
}

// Empties both lists but leaves the window and its event handlers in place; those are dealt with
// in onDestroy().
void MainWindowController::CloseChat() {
    if (ChatScrollShow* list = chatScrollShow_.get()) list->SetDestroyAllChild();
    if (ChannelScrollShow* list = channelScrollShow_.get()) list->SetDestroyAllChild();
    restoreDragThreshold();
}

void MainWindowController::setFloatCatching(bool on) {
    if (NoDrawRayCast* r = floatRayCast_.get()) r->raycastTarget = on;
}

void MainWindowController::clearFloatLayer() {
    GameObject* f = floatLayer_.get();
    if (!f) return;
    Transform& t = f->transform();
    // The index counts up, so this relies on destroy() leaving the children in place until the
    // loop is over; if they went at once, every second one would be skipped.
    for (std::size_t i = 0; i < t.childCount(); ++i) destroy(t.getChild(i).gameObject());
}

// Copies a template onto the float layer and switches the copy on, whatever state the template is
// in. Returns null when the template or the layer is absent. Catching taps is left to the caller,
// since a tip does not need it and a panel does.
GameObject* MainWindowController::spawnOnFloat(GameObject* tmp) {
    GameObject* f = floatLayer_.get();
    if (!tmp || !f) return nullptr;
    GameObject& made = instantiate(*tmp, &f->transform());
    made.setActive(true);
    return &made;
}

void MainWindowController::ToggleChannel() {
    showChannel_ = !showChannel_;
    startHorizontalMove();
    // The flag is turned off before the call because ChangeEmojiPanelLayout() reads it to choose
    // between the open and the closed layout.
    if (showEmojiPanel_) {
        showEmojiPanel_ = false;
        ChangeEmojiPanelLayout();
    }
}

void MainWindowController::HiddenChannel() {
    showChannel_ = false;
    startHorizontalMove();
}

void MainWindowController::startHorizontalMove() {
    // An unfinished slide is stopped first, or two routines would pull the models towards
    // different targets in the same frames.
    if (horizontalMove_) stopRoutine(horizontalMove_);
    horizontalMove_ = startRoutine(HorizontalMove());
}

// Sets which areas take input in the new state, then eases both models to their target. While the
// channel list is shown, the chat's rows and the input strip ignore taps, and a tap on the content
// area closes the list.
Routine MainWindowController::HorizontalMove() {
    if (KScrollRect* k = chatTouchRecv.get()) k->forbiddenVerticalScroll = showChannel_;
    if (GameObject* c = contentAreaObj_.get()) {
        auto& l = EventTriggerListener::GetListener(*c);
        auto hide = Delegate<void()>::of(this, &MainWindowController::HiddenChannel);
        // The flag mirrors whether the handler is on the listener, so a repeated slide to the same
        // state neither adds it twice nor removes it when it is not there.
        if (showChannel_ && !contentClickAdded_) {
            l.onPointClickWithoutParams.add(hide);
            contentClickAdded_ = true;
        } else if (!showChannel_ && contentClickAdded_) {
            l.onPointClickWithoutParams.remove(hide);
            contentClickAdded_ = false;
        }
    }
    if (CanvasGroup* g = chatContentCanvasGroup_.get()) g->blocksRaycasts = !showChannel_;
    if (CanvasGroup* g = inputAreaCanvasGroup_.get()) g->blocksRaycasts = !showChannel_;
    const Vector2 target = showChannel_ ? Vector2{maxOffset_, 0} : Vector2{0, 0};
    for (;;) {
        RectTransform* chat = chatModel_.get();
        RectTransform* channel = channelModel_.get();
        // The chat model alone decides when the slide is over, and it may stop up to 0.01 short of
        // the target, so later code should not expect the exact end position.
        if (!chat || std::fabs(chat->anchoredPosition().x - target.x) <= 0.01f) co_return;
        // Each frame covers a fraction of what is left: with a factor of 0.25 a distance of 400
        // becomes 300, then 225. The cap of 1 keeps a long frame from overshooting.
        float f = std::clamp(dragAniMoveSpeed * Engine::current().time().deltaTime(), 0.0f, 1.0f);
        chat->setAnchoredPosition(chat->anchoredPosition() + (target - chat->anchoredPosition()) * f);
        if (channel) channel->setAnchoredPosition(channel->anchoredPosition() + (target - channel->anchoredPosition()) * f);
        co_await nextFrame();
    }
}

void MainWindowController::SendChatMessage(const std::string& message, MessageType type,
                                           std::shared_ptr<const MessageExtra> extra) {
    if (message.empty()) return;
    ChatLog::Debug("Parlo send: " + message);
    if (ChatScrollShow* list = chatScrollShow_.get()) list->SetUpdateBarValue();
    // The parlo:: prefix reaches the command in the namespace; the bare name would find this
    // method.
    parlo::SendChatMessage(SettingData::SelectChannel(), message, type, std::move(extra)).execute();
}

void MainWindowController::UpdateTitleArea() {
    auto info = SettingData::TryGetChannelInfo(SettingData::SelectChannel());
    if (!info) return;
    if (TitleArea* t = titleArea_.get()) t->SetUpdateChannel(*info);
}

// Moves the read mark to the last id in msgIds: with ids 5, 8 and 12 and a mark of 8, the command
// is given 12. An unknown channel, an empty one or a mark that is already there issues no command.
void MainWindowController::SetReadMarkToEnd(const ChannelKey& channel) {
    ChatLog::Debug("set read mark start");
    auto info = SettingData::TryGetChannelInfo(channel);
    if (!info || info->msgIds.empty()) return;
    std::int64_t last = *info->msgIds.rbegin();
    if (last == info->readMark) return;
    parlo::SetChannelReadMark(channel, last).execute();
}

void MainWindowController::SetSwitchChannel(const SwitchChannelEvent& e) {
    // Far above the bar's range, so the first drag in the new channel is not compared with the old
    // channel's position. The difference is then strongly negative: it cannot pass a
    // pullMessageLimit of zero or more, and it counts as a downward move in VerticalDragEnd().
    lastScrollBarValue_ = 100;
    if (ChannelScrollShow* list = channelScrollShow_.get()) list->SetSwitchChannel();
    if (GameObject* b = backBottom_.get()) b->setActive(false);
    MessageData::RemoveAtMeMessage(e.channel);
    SetReadMarkToEnd(e.channel);
}

void MainWindowController::ReSendChatMessage(const ReSendChatMessageEvent& e) {
    parlo::SendChatMessage(e.quasiMessageId).execute();
}

void MainWindowController::HandleClickUserAvatar(const ClickUserAvatar& e) {
    ChatLog::Debug("Parlo avatar click " + std::to_string(e.userId));
    // With the channel list open, the tap only closes the list and is not passed to the host.
    if (showChannel_) {
        showChannel_ = false;
        startHorizontalMove();
        return;
    }
    ExtendHook::HandleAvatarClickEvent(e.userId);
}

void MainWindowController::HandlePressUserAvatar(const PressUserAvatar& e) {
    ChatLog::Debug("Parlo avatar press " + std::to_string(e.userId));
    if (showChannel_) return;
    if (InputArea* input = inputArea_.get()) input->SetAtMessage(e.userId, e.userName);
}

// Opens the option panel next to the pressed bubble. The position is worked out from the scroll
// state, since the panel sits on the float layer and not in the list. Nothing opens when the row,
// the list or the row's message is absent.
void MainWindowController::HandleMessagePressEvent(const MessagePressEvent& e) {
    Transform* rowT = e.messageItem.get();
    MessageItemShow* row = rowT ? rowT->gameObject().getComponent<MessageItemShow>() : nullptr;
    ChatScrollShow* list = chatScrollShow_.get();
    if (!row || !list || !row->currentMsg()) return;
    curMessageItem_ = row;
    // Kept as a copy, since the row may show another message by the time an option is chosen.
    pressedMessage_ = *row->currentMsg();
    float H = list->contentHeight();
    auto* rowRect = rowT->gameObject().getComponent<RectTransform>();
    float yItem = rowRect ? rowRect->anchoredPosition().y : 0;
    float V = contentViewportHeight_;
    float v = list->GetBarValue();
    float cy = 0, ch = 0;
    if (RectTransform* c = contentAreaRect_.get()) {
        cy = c->anchoredPosition().y;
        ch = c->sizeDelta().y;
    }
    auto* message = componentAt<RectTransform>(*rowT, "Left/Message");
    auto* bubble = componentAt<RectTransform>(*rowT, "Left/Message/BubbleFrame");
    Vector2 m = message ? message->anchoredPosition() : Vector2{};
    float bh = bubble ? bubble->rect().height : 0;
    if (bubble) {
        Rect w = bubble->screenRect();
        ChatLog::Debug("Parlo pressed bubble at " + number(w.x) + ", " + number(w.y));
    }
    // The bubble's top, measured from the bottom. With H 2000, V 800, yItem -1700 and the bar at 0
    // (bottom), the row's top is 300 up; cy 0 and ch -200 add 200, and m.y -40 leaves 460. At a
    // bar value of 1 the content has moved by H - V, here 1200, which is taken off.
    float Y = H + yItem - (H - V) * v + (cy - ch) + m.y;
    // A press while another option panel is open replaces that panel, so at most one is tracked.
    if (GameObject* old = pressPanel_.get()) destroy(*old);
    GameObject* panel = spawnOnFloat(pressPanelTmp.get());
    pressPanel_ = panel;
    if (!panel) return;
    Ref<MainWindowController> self(this);
    if (auto* options = panel->getComponent<OptionPanel>()) {
        options->translateHandle = [self] {
            if (MainWindowController* w = self.get()) w->TranslateAction();
        };
        options->CopyHandle = [self] {
            if (MainWindowController* w = self.get()) w->CopyAction();
        };
    }
    auto* pr = panel->getComponent<RectTransform>();
    float width = pr ? pr->rect().width : 0;
    GameObject* down = objectAt(panel->transform(), "BgDown");
    GameObject* up = objectAt(panel->transform(), "BgUp");
    // This describes the bubble, not the panel: when the bubble's lower edge is below the limit,
    // the panel goes above its top and shows BgUp, otherwise under its lower edge with BgDown.
    // With V 800, posLimitDown 300, Y 460 and bh 100, the edge at 360 is below 500, so the panel
    // goes above.
    const bool below = Y - bh < V - posLimitDown;
    if (down) down->setActive(!below);
    if (up) up->setActive(below);
    if (pr)
        pr->setAnchoredPosition(below ? Vector2{m.x + width / 3, Y + optionPanelHeight + panelOffsetY}
                                      : Vector2{m.x + width / 3, Y - bh - panelOffsetY});
    setFloatCatching(true);
}

// Closes the option panel, shows a waiting text in the message's row and asks for the translation.
// The answer replaces the waiting text, and a failed one replaces it with an empty string.
void MainWindowController::TranslateAction() {
    ChatLog::Debug("start translate");
    if (GameObject* p = pressPanel_.get()) destroy(*p);
    pressPanel_ = nullptr;
    setFloatCatching(false);
    if (!pressedMessage_) return;
    // The callback needs its own copy, because another press can overwrite pressedMessage_ before
    // the answer arrives.
    const CMessage pressed = *pressedMessage_;
    ChatScrollShow* list = chatScrollShow_.get();
    if (MessageItemShow* row = list ? list->FindRow(pressed) : nullptr)
        row->SetAddTranslateMessage(CommonUIHandle::GetLangCustom("PellixChat00104") + "...");
    Ref<MainWindowController> self(this);
    // Fetched here and captured, so the callback can hand its result to the main thread whatever
    // thread it runs on. Rows are looked up and changed only inside the posted step.
    MainThreadQueue* queue = &Engine::current().mainThreadQueue();
    MessageTranslate::Translate(pressed.message, [self, pressed, queue](std::optional<std::string> result) {
        ChatLog::Debug("Parlo translated: " + result.value_or(""));
        // The result goes to whichever row shows the message when it is back, or to none.
        queue->post([self, pressed, result] {
            MainWindowController* w = self.get();
            ChatScrollShow* l = w ? w->chatScrollShow_.get() : nullptr;
            if (MessageItemShow* row = l ? l->FindRow(pressed) : nullptr)
                row->SetAddTranslateMessage(result.value_or(""));
        });
    });
}

// Copies the stored text of the pressed message, so it works even if the row has since scrolled
// away. The panel is closed and the layer freed whether or not a message was stored.
void MainWindowController::CopyAction() {
    if (pressedMessage_) Clipboard::setText(pressedMessage_->message);
    if (GameObject* p = pressPanel_.get()) destroy(*p);
    pressPanel_ = nullptr;
    setFloatCatching(false);
}

void MainWindowController::ForceReBuildLayoutHandle() {
    ChatScrollShow* list = chatScrollShow_.get();
    if (!list) return;
    if (Transform* content = list->transform().find("Viewport/Content"))
        if (auto* r = content->gameObject().getComponent<RectTransform>()) RebuildLayouts(*r);
}

void MainWindowController::CreateTip(const CreateTipEvent& e) {
    // Tap catching is not turned on for a tip, so a tip does not make the layer block the chat.
    GameObject* tip = spawnOnFloat(Tip.get());
    if (!tip) return;
    // The prefix is needed because a bare Tip names this window's template reference, not the
    // component type.
    if (auto* t = tip->getComponent<parlo::Tip>()) t->SetTipText(e.tipText);
}

void MainWindowController::CreateChangeLanguagePanel(const CreateLangPanelEvent& e) {
    GameObject* panel = spawnOnFloat(LangOption.get());
    if (!panel) return;
    Ref<MainWindowController> self(this);
    if (auto* chooser = panel->getComponent<LanguagePanel>()) {
        // Has to be set before the user submits, since the panel compares the choice with this
        // name to tell whether anything changed.
        chooser->SetSelected(e.currentLang);
        chooser->setLanguage = [self](const std::string& name) {
            if (MainWindowController* w = self.get()) w->SetLanguageChannel(name);
        };
        // The panel calls this from ClosePanel() and then destroys itself, so only the tap
        // catching is left to undo here.
        chooser->closeHook = [self] {
            if (MainWindowController* w = self.get()) w->setFloatCatching(false);
        };
    }
    setFloatCatching(true);
}

// The toggle's name becomes the channel key's extraInfo unchanged, so the toggles in the layout
// have to be named exactly like the language channels.
void MainWindowController::SetLanguageChannel(const std::string& toggleName) {
    ChannelKey key(ChannelType::LANGUAGE);
    key.extraInfo = toggleName;
    DataController::ResetLanguageChannel(key);
    SystemController::RemoveOldChannelRedDotState(ChannelType::LANGUAGE);
}

void MainWindowController::OpenPaste() {
    GameObject* panel = spawnOnFloat(InputPaste.get());
    if (!panel) return;
    if (auto* r = panel->getComponent<RectTransform>()) r->setAnchoredPosition({72, 244});
    std::string label = CommonUIHandle::GetLangCustom("CHAT_PASTE");
    // An empty text leaves the label that came with the template.
    if (!label.empty())
        if (auto* t = componentAt<Text>(panel->transform(), "Paste/Text")) t->text = label;
    Ref<MainWindowController> self(this);
    // Points at this one panel, so the tap destroys the panel it was made on even if OpenPaste()
    // has run again since.
    Ref<GameObject> panelRef(panel);
    if (GameObject* paste = objectAt(panel->transform(), "Paste"))
        EventTriggerListener::GetListener(*paste).onPointClickWithoutParams.add(
            Delegate<void()>::from([self, panelRef] {
                MainWindowController* w = self.get();
                if (!w) return;
                // The clipboard is read at the tap and not when the button appears, so the latest
                // copied text is pasted.
                if (InputArea* input = w->inputArea_.get()) input->PasteText(Clipboard::text());
                if (GameObject* p = panelRef.get()) destroy(*p);
                w->setFloatCatching(false);
            }));
    setFloatCatching(true);
}

// A positive diff shrinks the content area as the input grows. The sum is kept because the
// keyboard and emoji layouts compute the height from the default: two steps of 40 on a default of
// -200 give -280, and closing the keyboard later sets -280 again.
void MainWindowController::ReduceContentAreaHeight(float diff) {
    contentAreaHeightDiff_ += diff;
    if (RectTransform* c = contentAreaRect_.get()) c->setSizeDelta({0, c->sizeDelta().y - diff});
}

void MainWindowController::ChangeLayoutWithKeyboard(float height) {
    // The emoji layout writes the same size and position as the keyboard layout, so it has to be
    // closed first; in the other order it would overwrite the keyboard's values.
    if (showEmojiPanel_) {
        showEmojiPanel_ = false;
        ChangeEmojiPanelLayout();
    }
    ChatLog::Info("Parlo scale " + number(screenScall_) + " screen height " +
                  std::to_string(Engine::current().screen().height));
    // A keyboard of 600 pixels at scale 2 is 300 units high; a field that already stands 40 units
    // up has to rise by 260, plus offsetWithKeyboard.
    keyboardHeight_ = height / screenScall_ - inputFieldToBottom_ + offsetWithKeyboard;
    showKeyboard_ = true;
    ChangeKeyboardLayout();
    if (ChatScrollShow* list = chatScrollShow_.get()) list->MoveScrollBarToBottom();
}

// Starts from the defaults measured in awake() and not from the current values, so repeated calls
// with a changing keyboard height do not add up. With the keyboard hidden, only the growth from
// extra input lines remains.
void MainWindowController::ChangeKeyboardLayout() {
    if (RectTransform* c = contentAreaRect_.get())
        c->setSizeDelta({0, contentAreaDefaultSizeY_ - (showKeyboard_ ? keyboardHeight_ : contentAreaHeightDiff_)});
    if (RectTransform* in = inputAreaRect_.get())
        in->setAnchoredPosition({0, inputAreaDefaultAnchoredPosY_ + (showKeyboard_ ? keyboardHeight_ : 0)});
}

void MainWindowController::HiddenKeyboard() {
    showKeyboard_ = false;
    // Clearing the selection takes the focus off the text field. It is skipped while the event
    // system is already in the middle of a selection change, which may be what led here.
    if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting()) es->SetSelectedGameObject(nullptr);
    ChangeKeyboardLayout();
}

void MainWindowController::ClickEmojiIcon() {
    showEmojiPanel_ = !showEmojiPanel_;
    ChangeEmojiPanelLayout();
    if (ChatScrollShow* list = chatScrollShow_.get()) list->MoveScrollBarToBottom();
}

void MainWindowController::HiddenEmojiPanel() {
    showEmojiPanel_ = false;
    ChangeEmojiPanelLayout();
}

// Applies the state in showEmojiPanel_, which callers set beforehand. Like the keyboard layout it
// works from the stored defaults, so a repeated call gives the same result. While the panel is
// open, a tap on the content area closes it.
void MainWindowController::ChangeEmojiPanelLayout() {
    if (RectTransform* c = contentAreaRect_.get())
        c->setSizeDelta({0, contentAreaDefaultSizeY_ - (showEmojiPanel_ ? emojiPanelHeight_ : contentAreaHeightDiff_)});
    if (RectTransform* in = inputAreaRect_.get()) {
        in->setAnchoredPosition({0, inputAreaDefaultAnchoredPosY_ + (showEmojiPanel_ ? emojiPanelHeight_ : 0)});
        if (Transform* panel = in->transform().find("EmojiPanel")) panel->gameObject().setActive(showEmojiPanel_);
    }
    if (GameObject* c = contentAreaObj_.get()) {
        auto& l = EventTriggerListener::GetListener(*c);
        auto hide = Delegate<void()>::of(this, &MainWindowController::HiddenEmojiPanel);
        // The flag keeps exactly one handler on the listener however often the layout is applied
        // in the same state.
        if (showEmojiPanel_ && !emojiClickAdded_) {
            l.onPointClickWithoutParams.add(hide);
            emojiClickAdded_ = true;
        } else if (!showEmojiPanel_ && emojiClickAdded_) {
            l.onPointClickWithoutParams.remove(hide);
            emojiClickAdded_ = false;
        }
    }
}

void MainWindowController::CommonDragStart(PointerEventData&) {
    // A slide still running would fight the finger over the same positions.
    if (horizontalMove_) stopRoutine(horizontalMove_);
    if (showEmojiPanel_) HiddenEmojiPanel();
}

void MainWindowController::CommonHorizontalDrag(float offsetX) {
    // Noted before the early return, so the latest direction counts on release even when the panel
    // is already at an end.
    isShowChannelDrag_ = offsetX > 0;
    RectTransform* channel = channelModel_.get();
    RectTransform* chat = chatModel_.get();
    if (!channel) return;
    float x = channel->anchoredPosition().x;
    if ((offsetX <= 0 && x == 0) || (offsetX >= 0 && x == maxOffset_)) return;
    // The clamp keeps both models between closed and fully open: with maxOffset_ 500 and sensitive
    // 1, a step of 30 from 480 ends at 500, not 510. Both get the same x, so they move as one.
    float nx = std::clamp(x + sensitive * offsetX, 0.0f, maxOffset_);
    channel->setAnchoredPosition({nx, 0});
    if (chat) chat->setAnchoredPosition({nx, 0});
}

void MainWindowController::CommonHorizontalDragEnd() {
    RectTransform* channel = channelModel_.get();
    float x = channel ? channel->anchoredPosition().x : 0;
    // The latest direction shifts the halfway mark, so a short pull is enough to go on that way.
    // With maxOffset_ 500 and horizontalOffset 100, a drag to the right opens the list from beyond
    // 150, while a drag to the left leaves it open only beyond 350.
    showChannel_ = isShowChannelDrag_ ? x > maxOffset_ * 0.5f - horizontalOffset
                                      : x > maxOffset_ * 0.5f + horizontalOffset;
    startHorizontalMove();
}

void MainWindowController::ChannelDragStart(PointerEventData& e) {
    ChatLog::Debug("Drag start");
    CommonDragStart(e);
    ChannelScrollShow* list = channelScrollShow_.get();
    // Only remembered here: whether the row or the whole panel moves is settled at the first
    // sideways step, when the direction is known.
    channelItemMove_ = list && list->CheckDragItem(e);
}

void MainWindowController::ChannelHorizontalDrag(float offsetX) {
    ChannelScrollShow* list = channelScrollShow_.get();
    // The first sideways step decides for the rest of the drag, and flag_ marks that the choice is
    // made. Without it, a change of direction halfway would switch from the row to the panel.
    if (!flag_) {
        flag_ = true;
        if (!channelItemMove_ || !list) {
            dragDirection_ = false;
        } else {
            RectTransform* channel = channelModel_.get();
            float x = channel ? channel->anchoredPosition().x : 0;
            // The row takes the drag when the finger goes right with the panel fully open, or when
            // its options are already showing. The tolerance of 1 is needed because a slide may
            // stop slightly short: at 499.99 of 500 a step of +3 moves the row, while -3 on a row
            // with closed options moves the panel.
            dragDirection_ = (offsetX > 0 && std::fabs(x - maxOffset_) <= 1) || list->IsDragItemOpenOption();
        }
    }
    if (dragDirection_ && list) list->HorizontalDragChannel(offsetX);
    else CommonHorizontalDrag(offsetX);
}

void MainWindowController::ChannelHorizontalDragEnd() {
    ChannelScrollShow* list = channelScrollShow_.get();
    if (dragDirection_ && list) list->HorizontalDragChannelEnd();
    else CommonHorizontalDragEnd();
    // Reset for the next drag. A drag that has set flag_ ends here, because KScrollRect marks it
    // as sideways before it reports the step.
    flag_ = channelItemMove_ = dragDirection_ = false;
}

// Runs when a drag that stayed vertical ends, and asks for more messages near either end of the
// list. A bar value of 1 is the top and 0 the bottom.
void MainWindowController::VerticalDragEnd() {
    ChatScrollShow* list = chatScrollShow_.get();
    if (!list) return;
    list->TrySetUpdateBarValue();
    float v = list->GetBarValue();
    // The button appears once the view is more than one viewport height above the bottom, and goes
    // away again when it is nearer.
    if (GameObject* b = backBottom_.get()) b->setActive(list->GetBottomOffset() > contentViewportHeight_);
    const ChannelKey selected = SettingData::SelectChannel();
    // At the very top a request always goes out. Below it the bar must be past the threshold and
    // have risen enough since the last drag: with pullTopThreshold 0.8 and pullMessageLimit 0.1,
    // going from 0.6 to 0.85 asks for messages, and from 0.8 to 0.85 does not.
    if (v >= 1 || (v > list->pullTopThreshold && v - lastScrollBarValue_ > pullMessageLimit))
        PullHistoryMsg(selected, true, list->showTop).execute();
    // Near the bottom any downward move is enough, but only while the list's showBottom is set.
    if (v < list->pullBottomThreshold && v - lastScrollBarValue_ < 0 && list->showBottom)
        PullHistoryMsg(selected, false, list->showBottom).execute();
    // Stored last, as both conditions above compare with the value from the previous drag.
    lastScrollBarValue_ = v;
}

} // namespace zq::parlo
