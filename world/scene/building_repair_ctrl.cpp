/*
 * Drives one repair run from start to callback. StartJianZao hooks FxOver into the assembly's end
 * handlers and starts the assembly; FxOver swaps the objects and sets fxCtr to 1; update then
 * counts fxTime and calls repairCallBack. The callback is moved out of its field before it is
 * called, in update and onDestroy alike, so one assignment gives at most one call.
 */
#include "world/scene/building_repair_ctrl.h"

#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "world/scene/buildingrepair.h"

#include <algorithm>

namespace zq {

namespace {
void show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* g = obj.get()) g->setActive(on);
}
} // namespace

void BuildingRepairCtrl::StartJianZao() {
    GameObject* site = jianzao.get();
    Buildingrepair* build = site ? site->getComponentInChildren<Buildingrepair>(true) : nullptr;
    if (!build) {
        EngineLog::instance().error("BuildingRepairCtrl on " + name() + ": no Buildingrepair under " +
                                    (site ? site->name() : std::string("its jianzao")));
        return;
    }
    buildCtr = Ref<Buildingrepair>(build);
    // AddAct does not check for duplicates; without this test a second start during an assembly
    // would have FxOver called twice at its end.
    if (std::find(build->act.begin(), build->act.end(), fxOver()) == build->act.end())
        build->AddAct(fxOver());
    ZqUtil::SetLODGroupIndex(&transform(), 1);
    // Activated before StartBuild, which lays out only the parts that the building's awake has
    // collected.
    site->setActive(true);
    build->StartBuild();
    show(fxa, true);
}

void BuildingRepairCtrl::FxOver() {
    show(fxa, false);
    show(fxb, true);
    gameObject().setActive(true);
    show(jianzao, false);
    ZqUtil::SetLODGroupIndex(&transform(), 0);
    fxCtr = 1;
    if (Buildingrepair* build = buildCtr.get()) build->RemoveAct(fxOver());
}

void BuildingRepairCtrl::update() {
    if (fxCtr != 1) return;
    fxTime += Engine::current().time().deltaTime();
    if (fxTime <= fxTimeCtr) return;
    // The countdown is reset before the call, so a callback that starts the next repair does not
    // have its state overwritten afterwards.
    fxTime = 0;
    fxCtr = 0;
    auto call = std::exchange(repairCallBack, nullptr);
    if (call) call();
}

// The handler is bound to this controller, so it has to leave the building's list before the
// controller goes.
void BuildingRepairCtrl::onDestroy() {
    if (Buildingrepair* build = buildCtr.get()) build->RemoveAct(fxOver());
    auto call = std::exchange(repairCallBack, nullptr);
    if (call) call();
}

void BuildingRepairCtrl::remapReferences(const ObjectRemap& copies) {
    copies.apply(jianzao);
    copies.apply(fxa);
    copies.apply(fxb);
}

} // namespace zq
