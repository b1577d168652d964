#pragma once
#include "platform/base/delegate.h"
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"

namespace zq {

class Buildingrepair;
class GameObject;

// Runs a building's assembly for the scripts: the building under
// construction (jianzao) assembles with effect fxa, then the finished one
// shows with effect fxb, and repairCallBack runs once, fxTimeCtr seconds
// after the end (or when the controller goes first). Without an assembly
// below jianzao it logs one error and does nothing.
class BuildingRepairCtrl : public Component {
public:
    const char* typeName() const override { return "BuildingRepairCtrl"; }

    Ref<GameObject> jianzao;
    Ref<GameObject> fxa;
    Ref<GameObject> fxb;
    float fxTimeCtr = 2;
    Delegate<void()> repairCallBack;
    Ref<Buildingrepair> buildCtr;
    float fxTime = 0;
    int fxCtr = 0;

    void StartJianZao();
    void FxOver();

    void update() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    Delegate<void()> fxOver() { return Delegate<void()>::of(this, &BuildingRepairCtrl::FxOver); }
};

} // namespace zq
