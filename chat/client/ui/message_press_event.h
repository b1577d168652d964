#pragma once
#include "chat/client/data/chat_events.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace zq::parlo {

// A long press on another user's message bubble: the pressed row.
struct MessagePressEvent : CEvent {
    Ref<Transform> messageItem;
};

} // namespace zq::parlo
