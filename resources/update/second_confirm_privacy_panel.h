#pragma once
#include "resources/update/privacy_panel_base.h"

namespace zq {

// The panel after a first refusal: agree sends 1175 (back to the first
// panel, where consent is given), refuse or close 1178 (the loading screen
// quits). Its links always open the publisher's pages.
class SecondConfirmPrivacyPanel : public PrivacyPanelBase {
public:
    const char* typeName() const override { return "SecondConfirmPrivacyPanel"; }
    void AgreeBtnClick() override;
    void RefuseBtnClick() override;

protected:
    bool usesOtherEntityPages() const override { return false; }
};

} // namespace zq
