/*
 * Sends the answer to the repeated question as an event; only a refusal is also recorded as a
 * loading step, and agreeing here is not yet consent.
 */
#include "resources/update/second_confirm_privacy_panel.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "sdk/ga_names.h"

namespace zq {

void SecondConfirmPrivacyPanel::AgreeBtnClick() {
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_SHOW_DOMESTIC_PRIVACY);
}

void SecondConfirmPrivacyPanel::RefuseBtnClick() {
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOMESTIC_PRIVACY_REFUSE_SECOND_TIME);
    loadingStep(ZqFw::GAParamsType::DOMESTIC_REFUSE_PRIVACY);
}

} // namespace zq
