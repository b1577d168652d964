#pragma once
#include "resources/update/privacy_panel_base.h"

namespace zq {

// The first consent panel: agree sends 1176, refuse or close 1177 (the
// loading screen then shows the second panel). Its agreement links open the
// other entity's pages on that entity's channels.
class PrivacyPanel : public PrivacyPanelBase {
public:
    const char* typeName() const override { return "PrivacyPanel"; }
    void AgreeBtnClick() override;
    void RefuseBtnClick() override;

protected:
    bool usesOtherEntityPages() const override { return true; }
    void onShown() override;
};

} // namespace zq
