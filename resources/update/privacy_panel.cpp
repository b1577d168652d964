/*
 * Reports the consent prompt being shown and accepted as loading steps, while the player's answer
 * itself travels as an event; a refusal sends its event and records no step.
 */
#include "resources/update/privacy_panel.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "sdk/ga_names.h"

namespace zq {

void PrivacyPanel::onShown() { loadingStep(ZqFw::GAParamsType::DOMESTIC_SHOW_PRIVACY_WINDOW); }

void PrivacyPanel::AgreeBtnClick() {
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOMESTIC_PRIVACY_AGREE);
    loadingStep(ZqFw::GAParamsType::DOMESTIC_AGREE_PRIVACY);
}

void PrivacyPanel::RefuseBtnClick() {
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOMESTIC_PRIVACY_REFUSE_FIRST_TIME);
}

} // namespace zq
