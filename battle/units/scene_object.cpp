/*
 * Runs a pooled effect as a battle unit: the constructor adopts the effect's root as the unit's
 * scene object and places it by the creation record, and the update calls then drive it through
 * _visualObj. Time is only counted here, since Lerp is empty for this kind. A bone update's End
 * leads to Destroy, which returns the effect to the pool without clearing the unit's pointers.
 */
#include "battle/units/scene_object.h"

#include "battle/units/battle_error.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/trail_renderer.h"
#include "world/fx/zq_fx_info.h"
#include "world/fx/zq_fx_mgr.h"

namespace zq {

SceneObject::SceneObject(const CreateBattleObjectStruct& record, std::shared_ptr<ZqFxInfo> effect,
                         std::string assetName)
    : _visualObj(std::move(effect)) {
    Transform* root = _visualObj->transRoot.get();
    attach(root ? &root->gameObject() : nullptr);
    guid = record.Id;
    _cfgId = record.cfgId;
    _timePosCount = 0;
    _targetPosTime = kNever;
    if (auto* g = gameObject()) {
        // Inactive while it is cleared and moved, so the trail search has to include inactive
        // objects (the true below); switched on again once it stands in place.
        g->setActive(false);
        // A pooled effect keeps the path it last drew.
        for (TrailRenderer* trail : g->getComponentsInChildren<TrailRenderer>(true)) trail->Clear();
        // The record's position is x and z on the ground: {3, 4} with height 1 gives (3, 1, 4).
        _targetPos = {record.position[0], record.height, record.position[1]};
        Vector3 e = root->localEulerAngles();
        root->setLocalEulerAngles({e.x, record.angleY, e.z});
        setPos3d(_targetPos);
        _highlight = false;
        g->setActive(true);
    }
    tempAssetName = std::move(assetName);
}

void SceneObject::Destroy(float) {
    // A root that is already gone is reported, but the effect still goes back to the pool.
    if (!_visualObj || !_visualObj->transRoot)
        BattleError("子弹特效: " + tempAssetName + " 被错误莫名销毁;");
    if (_visualObj) ZqFxMgr::Instance().DestroyFx(_visualObj, false);
}

void SceneObject::OnUpdate(float dt) {
    if (!transform()) return;
    _timePosCount += dt;
    Lerp(dt);
}

void SceneObject::PlayAnimation(const std::string&, float) {
    if (_visualObj && _visualObj->transRoot) _visualObj->transRoot->gameObject().setActive(true);
}

void SceneObject::PauseAnimation() {
    if (_visualObj) _visualObj->Pause();
}

void SceneObject::ResumeAnimation() {
    if (_visualObj) _visualObj->Continue();
}

void SceneObject::SetHighlight(bool show) {
    if (show == _highlight) return;
    _highlight = show;
    if (_visualObj) _visualObj->SetHighlight(show);
}

void SceneObject::SetScale(float sX, float sZ) {
    auto* root = _visualObj ? _visualObj->transRoot.get() : nullptr;
    if (root) root->setLocalScale({sX, root->localScale().y, sZ});
}

void SceneObject::UpdateBoneState(UpdateObjectStateType state, const BoneEffectStruct&) {
    switch (state) {
    case UpdateObjectStateType::Pause: PauseAnimation(); break;
    case UpdateObjectStateType::Resume: ResumeAnimation(); break;
    case UpdateObjectStateType::End: Destroy(0); break;
    case UpdateObjectStateType::Runing: break;
    }
}

} // namespace zq
