#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/ui/button.h"
#include "platform/ui/event_interfaces.h"
#include "platform/ui/text.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zq {

struct UpdateSettings;

// What the two consent panels of the loading screen share: three buttons and
// the policy text with its agreement links ("User", "Privacy", "Child"). The
// buttons' handlers are attached while the panel is enabled; close acts as
// refuse. The panels speak to the rest only through events and analytics.
class PrivacyPanelBase : public Component, public IPointerClickHandler {
public:
    Ref<Button> AgreeBtn, RefuseBtn, CloseBtn;
    Ref<Text> PolicyText;

    void onEnable() override;
    void onDisable() override;

    virtual void AgreeBtnClick() = 0;
    virtual void RefuseBtnClick() = 0;
    // A click on the policy text: the agreement page of the link under the
    // pointer (the other publishing entity's for the channels of that entity,
    // ZqUtil.IsDomesticTessaneSubjectVersion), then analytics step 14 for any
    // link hit; nothing off a link.
    void OnPointerClick(PointerEventData& eventData) override;

    // The page a link id opens; nullopt for an id that is not an agreement.
    static std::optional<std::string> PageFor(const std::string& linkId, bool otherEntity,
                                              const UpdateSettings& settings);

protected:
    virtual bool usesOtherEntityPages() const = 0;
    virtual void onShown() {}
    static void loadingStep(std::int32_t step);

private:
    UIEvent<>::Id agreeId_ = 0, refuseId_ = 0, closeId_ = 0;
};

} // namespace zq
