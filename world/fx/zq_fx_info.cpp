/*
 * Keeps one effect's settings and puts them on its object once there is one. Setters such as
 * SetParent, SetLayer and SetPlaySpeed store their value first and touch the object only if it is
 * live, so they work before and after the load. OnLoadDone replays the stored values on a new or
 * reused root and starts the timed release. Recovery ends a use: it resets the record and either
 * parks the root or lets go of it. Fades and highlights work on the renderers that fxBehaviour
 * lists.
 */
#include "world/fx/zq_fx_info.h"

#include "battle/objects/eng_bt_obj_mgr.h"
#include "core/sequence/zq_sequence.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/media/tween_manager.h"
#include "platform/render/renderer.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/assets/zq_res_type.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "world/fx/zq_fx_behaviour.h"
#include "world/fx/zq_fx_mgr.h"
#include "world/quality/zq_game_const.h"

#include <string>

namespace zq {

namespace {

constexpr std::int32_t kFx = static_cast<std::int32_t>(ZqFw::ZqResType::FX);
constexpr int kHighlightOrder = 10;
constexpr const char* kNoHighlight = "_nohighlight";

// The layer is set object by object, so the whole subtree is walked, children of children
// included.
void setLayerDeep(GameObject& g, int layer) {
    g.setLayer(layer);
    Transform& t = g.transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) setLayerDeep(t.getChild(i).gameObject(), layer);
}

bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    // The size test comes first because the subtraction is unsigned and would wrap for a name
    // shorter than the tail.
    return s.size() >= t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

} // namespace

bool ZqFxInfo::releaseTemplate() {
    if (held_.empty()) return false;
    // The name is moved out and held_ emptied before the unload, so a second call finds nothing to
    // give back and returns false.
    const std::string name = std::move(held_);
    held_.clear();
    if (ZqResMgr* res = ZqResMgr::Instance()) res->Unload(kFx, name);
    return true;
}

void ZqFxInfo::SetParent(Transform* parent, Vector3 off, Quaternion rot, float s) {
    transParent = Ref<Transform>(parent);
    offset = off;
    rotation = rot;
    scale = s;
    // Forced, so a new parent replaces one already applied. Without an object the values wait for
    // OnLoadDone.
    if (hasObject()) DoSetParent(true);
}

void ZqFxInfo::SetParentById(std::uint32_t virId, std::int32_t type, Vector3 off, Quaternion rot, float s) {
    // The id is looked up now, not when the template arrives. If no object is found the parent is
    // null, and DoSetParent then takes the offset as a world position.
    GameObject* parent = EngBTObjMgr::Instance().GetGameObject(virId, type);
    SetParent(parent ? &parent->transform() : nullptr, off, rot, s);
}

void ZqFxInfo::RegisterTRootToGameObj(std::uint32_t virId) {
    // Nothing is stored here: a call made before the object exists has no effect later.
    if (Transform* root = transRoot.get()) EngBTObjMgr::Instance().RegisterGameObject(root->gameObject(), virId, 2);
}

void ZqFxInfo::SetLayer(int layer) {
    _layer = layer;
    // A layer of 0 or less means the default layer. _layer keeps the value as given, and the
    // fallback is worked out each time it is applied.
    if (Transform* root = transRoot.get()) setLayerDeep(root->gameObject(), layer > 0 ? layer : ZqGameConst::Layer_Default());
}

void ZqFxInfo::SetOrderInLayer(int order) {
    sortingOrder = order;
    DoSetOrderInLayer();
}

void ZqFxInfo::SetActive(bool on) {
    active = on;
    if (Transform* root = transRoot.get()) root->gameObject().setActive(on);
}

void ZqFxInfo::SetCallback(FxLoadFinishDelegate callback, Value param) {
    _loadFinishCallback = std::move(callback);
    _callbackParam = std::move(param);
    _hasDoCallback = static_cast<bool>(_loadFinishCallback);
    // If the object already exists, the callback runs before this returns; otherwise OnLoadDone
    // runs it.
    DoFinishCallback();
}

void ZqFxInfo::SetPlaySpeed(float speed) {
    playSpeed = speed;
    if (ZqFxBehaviour* b = fxBehaviour.get()) b->SetPlaySpeed(speed);
}

void ZqFxInfo::Pause() {
    // Unlike the stored settings, a pause asked for before the object exists is not remembered.
    if (!hasObject()) return;
    paused = true;
    // This sequence carries the timed release, so it is paused along with the behaviour.
    if (_fxSequence) _fxSequence->Pause();
    if (ZqFxBehaviour* b = fxBehaviour.get()) b->Pause();
}

void ZqFxInfo::Continue() {
    if (!hasObject()) return;
    paused = false;
    if (_fxSequence) _fxSequence->Continue();
    if (ZqFxBehaviour* b = fxBehaviour.get()) b->Resume();
}

void ZqFxInfo::SetHighlight(bool show) {
    highlightState = show ? kHighlightOn : kHighlightOff;
    DoSetHighlight();
}

// Writes only the alpha into each listed renderer's block, so a pause's
// moving-texture switch stays as it is.
void ZqFxInfo::setAlpha(float alpha) {
    ZqFxBehaviour* b = fxBehaviour.get();
    if (!b) return;
    MaterialPropertyBlock block;
    for (auto& ref : b->listRenderer) {
        Renderer* r = ref.get();
        if (!r) continue;
        r->GetPropertyBlock(block);
        block.SetFloat(KEY_LOGIC_CONTROL_ALPHA, alpha);
        r->SetPropertyBlock(block);
    }
}

void ZqFxInfo::DoAlphaChange(float useTime) {
    ZqFxBehaviour* b = fxBehaviour.get();
    if (!b) return;
    TweenManager* tweens = TweenManager::current();
    if (!tweens) {
        EngineLog::instance().warning("ZqFxInfo.DoAlphaChange: no tween manager, " + fxName + " does not fade");
        return;
    }
    fadeSeconds = useTime;
    for (auto& ref : b->listRenderer) {
        Ref<Renderer> target = ref;
        Renderer* r = target.get();
        if (!r) continue;
        MaterialPropertyBlock block;
        r->GetPropertyBlock(block);
        // Full alpha is written at once, so the fade starts from 1 whatever an earlier one left
        // behind.
        block.SetFloat(KEY_LOGIC_CONTROL_ALPHA, 1);
        r->SetPropertyBlock(block);
        auto tween = TweenManager::DOFloat(1, 0, useTime, [target](float v) {
            // A renderer destroyed meanwhile is skipped, not an error.
            Renderer* live = target.get();
            if (!live) return;
            // The block is read afresh at each step, so other properties changed during the fade
            // are kept.
            MaterialPropertyBlock current;
            live->GetPropertyBlock(current);
            current.SetFloat(KEY_LOGIC_CONTROL_ALPHA, v);
            live->SetPropertyBlock(current);
        });
        // Every renderer's tween has the behaviour as its target, which lets ClearTweenAction end
        // them all with one KillTarget.
        tween->SetTarget(b);
        tweens->Play(tween);
    }
}

void ZqFxInfo::ClearTweenAction() {
    fadeSeconds = -1;
    ZqFxBehaviour* b = fxBehaviour.get();
    if (!b) return;
    // The tweens go before the alpha is restored; one still running would write its own value over
    // the 1.
    if (TweenManager* tweens = TweenManager::current()) tweens->KillTarget(b, false);
    setAlpha(1);
}

void ZqFxInfo::RecoveryAlphaControl() { setAlpha(1); }

void ZqFxInfo::Init(const std::string& name, float autoRelease, std::int32_t type) {
    fxName = name;
    autoReleaseDuration = autoRelease;
    releaseType = type;
    scale = 1;
    active = true;
    markAsDestroyed = false;
}

void ZqFxInfo::OnLoadDone(Transform* root) {
    if (!root) return;
    transRoot = Ref<Transform>(root);
    GameObject& obj = root->gameObject();
    obj.setName(fxName);
    obj.setActive(true);
    fxBehaviour = Ref<ZqFxBehaviour>(obj.getComponent<ZqFxBehaviour>());
    DoSetParent(false);
    SetPlaySpeed(playSpeed);
    // The root was switched on above; this brings back the stored state, so an effect hidden while
    // loading ends up hidden.
    SetActive(active);
    if (autoReleaseDuration > 0) {
        if (!_fxSequence) {
            if (ZqSequenceMgr* seqs = ZqSequenceMgr::Instance()) _fxSequence = seqs->CreateSequence();
            else {
                EngineLog::instance().warning("ZqFxInfo: no sequence manager, " + fxName + " is not released by time");
            }
        }
        if (_fxSequence) {
            // The record owns the sequence, so a shared pointer in its callback would form a cycle
            // and keep both alive.
            std::weak_ptr<ZqFxInfo> self = weak_from_this();
            _fxSequence->Add(autoReleaseDuration, ZqSequenceCallback::from([self](const ZqSequenceParams&) {
                                 if (auto me = self.lock()) ZqFxMgr::Instance().DestroyFx(me, false);
                             }));
            _fxSequence->Start(false);
        }
    }
    SetLayer(_layer);
    // The callback may release the effect. Recovery has then set sortingOrder to -1 and cleared
    // fxBehaviour, so the two steps below do nothing.
    DoFinishCallback();
    DoSetOrderInLayer();
    DoSetHighlight();
}

// recoveryTime is a moment on the engine clock, not a duration. At 0.001 or less the root is only
// let go, so the caller destroys it beforehand. The template hold is left alone, since a parked
// instance still needs it.
void ZqFxInfo::Recovery(float recoveryTime) {
    if (ZqFxBehaviour* b = fxBehaviour.get()) {
        // No fade of this use may reach a parked or reused effect.
        ClearTweenAction();
        // The behaviour is reset while fxBehaviour still points to it; the reference is cleared
        // further down.
        b->playSpeed = 1;
        b->Resume();
    }
    sortingOrder = -1;
    paused = false;
    fadeSeconds = -1;
    fxBehaviour = nullptr;
    transParent = nullptr;
    _loadFinishCallback = nullptr;
    _callbackParam = Value();
    _layer = 0;
    markAsDestroyed = false;
    _hasDoCallback = false;
    _hasDoSetParent = false;
    playSpeed = 1;
    if (_fxSequence) {
        // Stopped and dropped, so a timed release left from this use cannot hit the next one.
        _fxSequence->Stop();
        _fxSequence.reset();
    }
    lifeTime = recoveryTime;
    if (recoveryTime > 0.001f) {
        if (Transform* root = transRoot.get()) {
            root->setParent(ZqPoolMgr::Instance().transPoolFx.get(), true);
            root->gameObject().setActive(false);
        }
    } else {
        transRoot = nullptr;
    }
}

void ZqFxInfo::DoSetParent(bool force) {
    Transform* root = transRoot.get();
    // Placement is done once per use unless forced; Recovery clears the flag for the next use.
    if (!root || (_hasDoSetParent && !force)) return;
    _hasDoSetParent = true;
    if (Transform* parent = transParent.get()) {
        root->setParent(parent, false);
        root->setLocalPosition(offset);
        root->setLocalRotation(rotation);
        root->setLocalScale({1, 1, 1});
    } else {
        root->setPosition(offset);
        root->setRotation(rotation);
    }
    SetLayer(_layer);
    // A negative scale mirrors along x only: -2 gives (-2, 2, 2).
    root->setLocalScale(scale < 0 ? Vector3{scale, -scale, -scale} : Vector3{scale, scale, scale});
}

void ZqFxInfo::DoSetOrderInLayer() {
    Transform* root = transRoot.get();
    if (!root || sortingOrder <= 0) return;
    for (Renderer* r : root->gameObject().getComponentsInChildren<Renderer>(true)) r->sortingOrder = sortingOrder;
    // The order is used up here. -1 means none is pending, and orders of 0 or less are not applied
    // at all.
    sortingOrder = -1;
}

void ZqFxInfo::DoSetHighlight() {
    ZqFxBehaviour* b = fxBehaviour.get();
    // Bit 0 says a highlight state was asked for, bit 1 that it is on: 3 is on, 5 is off, and the
    // initial 0 leaves the renderers' orders untouched.
    if (!(highlightState & 1) || !b) return;
    const bool on = (highlightState & 2) != 0;
    for (auto& ref : b->listRenderer)
        if (Renderer* r = ref.get()) r->sortingOrder = on && !endsWith(r->gameObject().name(), kNoHighlight) ? kHighlightOrder : 0;
}

void ZqFxInfo::DoFinishCallback() {
    if (!hasObject() || !_hasDoCallback || !_loadFinishCallback) return;
    // shared_from_this needs the record to be owned by a shared pointer already.
    _loadFinishCallback(shared_from_this(), _callbackParam);
}

} // namespace zq
