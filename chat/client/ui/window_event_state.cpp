/*
 * Routes chat events either into the list queues or to the window's own methods. List events go to
 * queues held here, while immediate ones pass through atOnce, which picks the thread they run on.
 * The mutex guards the alive flag and the pointers, and clear ends delivery to both the queues and
 * the window.
 */
#include "chat/client/ui/window_event_state.h"

#include "chat/client/ui/main_window_controller.h"

namespace zq::parlo {

void WindowEventState::clear() {
    std::lock_guard lk(mu);
    alive = false;
    window = nullptr;
    messages.reset();
    channels.reset();
}

MainWindowController* WindowEventState::mainWindow() {
    std::lock_guard lk(mu);
    return alive ? window.get() : nullptr;
}

// Runs act on the window with no lock held. The mutex is not recursive, so a handler that reached
// clear or mainWindow under the lock would deadlock.
template <class E, class F>
void WindowEventState::atOnce(const E& e, F act) {
    if (MainThread::isCurrent()) {
        if (MainWindowController* w = mainWindow()) act(*w, e);
        return;
    }
    MainThreadQueue* q = nullptr;
    {
        std::lock_guard lk(mu);
        if (!alive) return;
        q = mainQueue;
    }
    if (!q) return;
    // The task owns a copy of the event, because the caller's reference may be gone when it runs.
    // The weak pointer keeps a queued task from prolonging this object's life, and mainWindow
    // checks again because clear may run between posting and execution. This object must be owned
    // by a shared_ptr, or the weak pointer is empty and the task does nothing.
    std::weak_ptr<WindowEventState> weak = weak_from_this();
    q->post([weak, copy = E(e), act] {
        if (auto s = weak.lock())
            if (MainWindowController* w = s->mainWindow()) act(*w, copy);
    });
}

void WindowEventState::SetUpdateMessageView(const UpdateMessageEvent& e) {
    // The local shared_ptr keeps the queue alive if clear resets the member before the push, which
    // happens outside the lock.
    std::shared_ptr<MessageEventQueue> q;
    {
        std::lock_guard lk(mu);
        q = messages;
    }
    if (q) q->push(std::make_shared<UpdateMessageEvent>(e));
}

// Here and in the other channel handlers the queue is called under the lock, so clear waits for
// the call to finish. Code reached from the queue must not lock mu again.
void WindowEventState::SetInitChannelInfo(const InitChannelEvent& e) {
    std::lock_guard lk(mu);
    if (channels) channels->init(e.channelInfos);
}

void WindowEventState::SetUpdateChannelView(const UpdateChannelEvent& e) {
    std::lock_guard lk(mu);
    if (channels) channels->update(e);
}

void WindowEventState::SetDeleteChannel(const DeleteChannelEvent& e) {
    std::lock_guard lk(mu);
    if (channels) channels->remove(e.channel);
}

void WindowEventState::SetAddNewChannel(const AddNewChannelEvent& e) {
    std::lock_guard lk(mu);
    if (channels) channels->add(e);
}

void WindowEventState::SetChangeInputFieldState(const MuteSettingChangeEvent&) {
    // Only raises the flag; the event's content is not read. It takes no lock and still works
    // after clear.
    shouldOpenInputField.store(true, std::memory_order_release);
}

void WindowEventState::SetSwitchChannel(const SwitchChannelEvent& e) {
    atOnce(e, [](MainWindowController& w, const SwitchChannelEvent& ev) { w.SetSwitchChannel(ev); });
}
void WindowEventState::ReSendChatMessage(const ReSendChatMessageEvent& e) {
    atOnce(e, [](MainWindowController& w, const ReSendChatMessageEvent& ev) { w.ReSendChatMessage(ev); });
}
void WindowEventState::HandleClickUserAvatar(const ClickUserAvatar& e) {
    atOnce(e, [](MainWindowController& w, const ClickUserAvatar& ev) { w.HandleClickUserAvatar(ev); });
}
void WindowEventState::HandlePressUserAvatar(const PressUserAvatar& e) {
    atOnce(e, [](MainWindowController& w, const PressUserAvatar& ev) { w.HandlePressUserAvatar(ev); });
}
void WindowEventState::HandleMessagePressEvent(const MessagePressEvent& e) {
    atOnce(e, [](MainWindowController& w, const MessagePressEvent& ev) { w.HandleMessagePressEvent(ev); });
}
void WindowEventState::ForceReBuildLayoutHandle(const ForceRebuildLayoutEvent& e) {
    atOnce(e, [](MainWindowController& w, const ForceRebuildLayoutEvent&) { w.ForceReBuildLayoutHandle(); });
}
void WindowEventState::CreateTip(const CreateTipEvent& e) {
    atOnce(e, [](MainWindowController& w, const CreateTipEvent& ev) { w.CreateTip(ev); });
}
void WindowEventState::CreateChangeLanguagePanel(const CreateLangPanelEvent& e) {
    atOnce(e, [](MainWindowController& w, const CreateLangPanelEvent& ev) { w.CreateChangeLanguagePanel(ev); });
}
void WindowEventState::CloseChat(const CloseChatEvent& e) {
    atOnce(e, [](MainWindowController& w, const CloseChatEvent&) { w.CloseChat(); });
}

} // namespace zq::parlo
