#pragma once
#include "chat/client/data/c_message.h"
#include "platform/engine/component.h"

namespace zq::parlo {

// An empty view placeholder of the chat layouts: it shows nothing.
class TestShow : public Component {
public:
    const char* typeName() const override { return "TestShow"; }
    void UpdateView(const MessageSet&) {}
};

} // namespace zq::parlo
