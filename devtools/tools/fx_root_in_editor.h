#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class FxDelayInEditor;

// The artists' effect preview: each time the effect is enabled its delayed
// parts are hidden and shown again once their delays have passed.
class FxRootInEditor : public Component {
public:
    std::vector<Ref<FxDelayInEditor>> listFxDelayComp;
    std::vector<float> listDelayCalcTime;

    void awake() override;
    void onEnable() override;
    void update() override;
};

} // namespace zq
