/*
 * Turns the rows of the open chat window into text each frame and logs those that the previous
 * frame did not have. The comparison is by text alone, so a row that only changes its place writes
 * nothing, and neither does one that disappears.
 */
#include "app/chat_window_console.h"

#include "chat/client/ui/channel_item_show.h"
#include "chat/client/ui/channel_scroll_show.h"
#include "chat/client/ui/chat_scroll_show.h"
#include "chat/client/ui/main_window_controller.h"
#include "chat/client/ui/message_item_show.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <vector>

namespace zq::app {

void ChatWindowConsole::lateUpdate() {
    Transform* root = uiRoot.get();
    auto* window = root ? root->gameObject().getComponentInChildren<parlo::MainWindowController>() : nullptr;
    EngineLog& log = EngineLog::instance();
    if (!window) {
        if (open_) log.info("chat window: closed");
        open_ = false;
        // Forgetting the rows makes a window that opens again write them all anew.
        last_.clear();
        return;
    }
    if (!open_) log.info("chat window: opened");
    open_ = true;
    std::vector<std::string> lines;
    if (auto* channels = window->channelScrollShow())
        for (auto* row : channels->rows()) lines.push_back("channel " + row->Summary());
    if (auto* list = window->chatScrollShow())
        for (int i = 0; i < list->showEleCount(); ++i)
            if (auto* row = list->row(i)) {
                std::string s = row->Summary();
                if (!s.empty()) lines.push_back(s);
            }
    std::set<std::string> now(lines.begin(), lines.end());
    // Walks the list, not the sorted set, to log in the order collected: channels first, then
    // messages.
    for (const auto& l : lines)
        if (!last_.count(l)) log.info("chat window: " + l);
    last_ = std::move(now);
}

} // namespace zq::app
