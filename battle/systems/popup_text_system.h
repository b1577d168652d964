#pragma once
#include "battle/systems/request_log.h"
#include "battle/systems/update_system.h"

#include <string>

namespace zq {

// The battle's pop-up texts: this first form records each request it is
// given (Requests(), and the shared journal); the battle views fill it in.
// An update agent of GS::Update(), joined when it is made.
class PopupTextSystem : public IUpdateAgent {
public:
    PopupTextSystem();
    void CreatePopupText(int actorId, int hasHelp, int textid, float duration, float delay, int imgType);
    void Dispose();
    void OnUpdate(float dt, float timeSinceUpdate) override;

    const RequestLog& Requests() const { return log_; }

private:
    RequestLog log_{"PopupTextSystem"};
    UpdateAgentLink link_;
};

} // namespace zq
