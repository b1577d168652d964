#pragma once
#include "chat/client/data/chat_events.h"
#include "chat/client/ui/channel_event_queue.h"
#include "chat/client/ui/message_event_queue.h"
#include "chat/client/ui/message_press_event.h"
#include "platform/base/main_thread.h"
#include "platform/engine/ref.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace zq::parlo {

class MainWindowController;

// What the chat window's event handlers reach, shared with the event bus's
// registrations: the two lists' queues, the mute flag, and the window itself
// for the handlers that act at once. The window clears it first when it is
// destroyed, so an event that comes later, on any thread, finds nothing.
// Those that act at once run at once on the main thread and are handed to
// the main thread's queue from any other.
struct WindowEventState : std::enable_shared_from_this<WindowEventState> {
    std::mutex mu;
    bool alive = true;
    Ref<MainWindowController> window; // read on the main thread only
    std::shared_ptr<MessageEventQueue> messages;
    std::shared_ptr<ChannelEventQueue> channels;
    MainThreadQueue* mainQueue = nullptr;
    std::atomic<bool> shouldOpenInputField{false};

    void clear();
    MainWindowController* mainWindow();

    // Queued for the lists.
    void SetUpdateMessageView(const UpdateMessageEvent& e);
    void SetInitChannelInfo(const InitChannelEvent& e);
    void SetUpdateChannelView(const UpdateChannelEvent& e);
    void SetDeleteChannel(const DeleteChannelEvent& e);
    void SetAddNewChannel(const AddNewChannelEvent& e);
    void SetChangeInputFieldState(const MuteSettingChangeEvent& e);
    // At once.
    void SetSwitchChannel(const SwitchChannelEvent& e);
    void ReSendChatMessage(const ReSendChatMessageEvent& e);
    void HandleClickUserAvatar(const ClickUserAvatar& e);
    void HandlePressUserAvatar(const PressUserAvatar& e);
    void HandleMessagePressEvent(const MessagePressEvent& e);
    void ForceReBuildLayoutHandle(const ForceRebuildLayoutEvent& e);
    void CreateTip(const CreateTipEvent& e);
    void CreateChangeLanguagePanel(const CreateLangPanelEvent& e);
    void CloseChat(const CloseChatEvent& e);

private:
    template <class E, class F>
    void atOnce(const E& e, F act);
};

} // namespace zq::parlo
