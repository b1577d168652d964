#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <set>
#include <string>

namespace zq {
class Transform;
}

namespace zq::app {

// What the chat window shows, read at the end of each frame and written as
// one line per row that changed: "chat window: channel Guild | Ann: hi |
// 10:02 | red 3" for the channel panel and "chat window: separator ...",
// "chat window: Ann: hi", "chat window: Me: hello (pending)" for the
// message list; also when the window opens and closes.
class ChatWindowConsole : public Component {
public:
    const char* typeName() const override { return "ChatWindowConsole"; }
    // Where windows open (the UI root).
    Ref<Transform> uiRoot;
    void lateUpdate() override;

private:
    bool open_ = false;
    std::set<std::string> last_;
};

} // namespace zq::app
