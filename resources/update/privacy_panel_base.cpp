/*
 * Connects the consent buttons to the derived panel's handlers and turns clicks on the policy text
 * into opened pages. A click is resolved in stages: the text gives a link id, PageFor maps it to a
 * URL from the settings, and the URL policy decides whether it is handed to the application. The
 * listener ids tie enabling to disabling, so the two calls must alternate.
 */
#include "resources/update/privacy_panel_base.h"

#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "resources/update/url_policy.h"
#include "resources/update/zq_update_mgr_new.h"
#include "sdk/ga_names.h"

namespace zq {

void PrivacyPanelBase::onEnable() {
    if (AgreeBtn) agreeId_ = AgreeBtn->onClick.AddListener([this] { AgreeBtnClick(); });
    if (RefuseBtn) refuseId_ = RefuseBtn->onClick.AddListener([this] { RefuseBtnClick(); });
    if (CloseBtn) closeId_ = CloseBtn->onClick.AddListener([this] { RefuseBtnClick(); });
    // Runs on each enable, after the listeners are attached, so a panel that is shown again also
    // reports itself again.
    onShown();
}

void PrivacyPanelBase::onDisable() {
    if (AgreeBtn) AgreeBtn->onClick.RemoveListener(agreeId_);
    if (RefuseBtn) RefuseBtn->onClick.RemoveListener(refuseId_);
    if (CloseBtn) CloseBtn->onClick.RemoveListener(closeId_);
    agreeId_ = refuseId_ = closeId_ = 0;
}

std::optional<std::string> PrivacyPanelBase::PageFor(const std::string& linkId, bool otherEntity,
                                                     const UpdateSettings& s) {
    if (linkId == "User") return otherEntity ? s.otherUserAgreementUrl : s.userAgreementUrl;
    if (linkId == "Privacy") return otherEntity ? s.otherPrivacyPolicyUrl : s.privacyPolicyUrl;
    if (linkId == "Child") return otherEntity ? s.otherChildPolicyUrl : s.childPolicyUrl;
    return std::nullopt;
}

void PrivacyPanelBase::OnPointerClick(PointerEventData& eventData) {
    if (!PolicyText) return;
    std::optional<std::string> link = PolicyText->LinkAt(eventData.position);
    if (!link) return;
    const bool other = usesOtherEntityPages() && ZqUtil::IsDomesticTessaneSubjectVersion();
    const UpdateSettings& settings = ZqUpdateMgrNew::Settings();
    // An unknown id gives nullopt and an unset page an empty string; both are passed over without
    // a log line.
    if (auto page = PageFor(*link, other, settings); page && !page->empty()) {
        // The pages are settings of the build, but still only the openable schemes leave the client.
        if (UrlPolicy(settings.openableSchemes, settings.allowHttpContent).IsOpenable(*page))
            Engine::current().application().openedUrls.push_back(*page);
        else
            EngineLog::instance().error("PrivacyPanel: refused the \"" + *link + "\" page (scheme \"" +
                                        UrlPolicy::SchemeOf(*page) + "\")");
    }
    // Reached even when the id was unknown or the page was refused: the step records the click,
    // not the opening.
    loadingStep(ZqFw::GAParamsType::DOMESTIC_CLICK_PRIVACY);
}

void PrivacyPanelBase::loadingStep(std::int32_t step) {
    ZqUpdateMgrNew::GATrack(ZqFw::GAEventType::GA_LOADING_UPDATE_SUCCESS,
                            ZqFw::GAEventPropType::LOADING_UPDATE_SUCCESS, step);
}

} // namespace zq
