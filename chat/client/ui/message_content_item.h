#pragma once
#include "chat/client/data/chat_types.h"
#include "platform/engine/ref.h"

namespace zq {
class GameObject;
}

namespace zq::parlo {

// One entry of a row's table of extra views: the message type it draws,
// whether the text bubble is drawn first, and the view's template (an
// inactive node carrying a MessageShowBase).
struct MessageContentItem {
    MessageType type = MessageType::Unknown;
    bool useBaseTextContent = false;
    Ref<GameObject> tmp;
};

} // namespace zq::parlo
