/*
 * Awake lists the delayed parts with a timer each at the same index; enabling zeroes the timers
 * and hides the parts, and update shows them when due.
 */
#include "devtools/tools/fx_root_in_editor.h"

#include "devtools/tools/fx_delay_in_editor.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace zq {

void FxRootInEditor::awake() {
    listFxDelayComp.clear();
    for (FxDelayInEditor* d : gameObject().getComponentsInChildren<FxDelayInEditor>(true))
        listFxDelayComp.emplace_back(d);
    listDelayCalcTime.assign(listFxDelayComp.size(), 0);
}

void FxRootInEditor::onEnable() {
    for (std::size_t i = 0; i < listFxDelayComp.size(); ++i) {
        listDelayCalcTime[i] = 0;
        FxDelayInEditor* d = listFxDelayComp[i].get();
        // A part on the root itself would switch the whole effect off.
        if (d && &d->gameObject() != &gameObject()) d->gameObject().setActive(false);
    }
}

void FxRootInEditor::update() {
    const float dt = Engine::current().time().deltaTime();
    for (std::size_t i = 0; i < listFxDelayComp.size(); ++i) {
        // At 0.2 seconds a frame, a delay of 0.5 ends on the third frame.
        listDelayCalcTime[i] += dt;
        FxDelayInEditor* d = listFxDelayComp[i].get();
        // Once due, a part switched off elsewhere is switched on again.
        if (d && listDelayCalcTime[i] >= d->delayTime && !d->gameObject().activeSelf())
            d->gameObject().setActive(true);
    }
}

} // namespace zq
