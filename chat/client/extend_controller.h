#pragma once
#include "chat/client/data/chat_events.h"
#include "core/controller/zq_base_controller.h"

namespace zq::parlo {

// Forwards a click on a user's avatar to the host's avatar hook. Its
// creation, destruction and registration steps are empty: whoever wants the
// forwarding registers HandleClickUserAvatar on the chat's bus.
class ExtendController : public ZqBaseController {
public:
    const char* typeName() const override { return "ExtendController"; }
    void PreInit() override {}
    void DoDestroy() override {}
    void RegisterEvent() override {}
    void UnregisterEvent() override {}

    void HandleClickUserAvatar(const ClickUserAvatar& e);
};

} // namespace zq::parlo
