/*
 * Runs the timed and moving parts of one effect object. Activation refills the countdowns and
 * hides the waiting parts, and update then shows each part as its time runs out. Pause, Resume and
 * SetPlaySpeed act on the same component lists, with isPause also stopping the countdowns. Several
 * lists are parallel by index: each delay list with its times, and the particle systems with their
 * original speeds. Those speeds are read in awake, before any speed change should be made.
 */
#include "world/fx/zq_fx_behaviour.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/media/animator.h"
#include "platform/media/particle_system.h"
#include "platform/render/renderer.h"
#include "world/fx/zq_fx_rotate.h"
#include "world/quality/zq_game_const.h"

#include <limits>

namespace zq {

// Copies the configured lists and the original speeds. Countdowns, flags, play speed and the
// property block start at their defaults, so a copy does not inherit a pause or a half-run delay
// from its source.
ZqFxBehaviour::ZqFxBehaviour(const ZqFxBehaviour& o)
    : Component(o), TotalDelay(o.TotalDelay), listNeedDelayPaticleSystem(o.listNeedDelayPaticleSystem),
      listNeedDelayObj(o.listNeedDelayObj), listParticleSystem(o.listParticleSystem),
      listOriPSSimulateSpeed(o.listOriPSSimulateSpeed), listAnimator(o.listAnimator), listRenderer(o.listRenderer),
      listFxRotate(o.listFxRotate) {}

// The copied lists still refer to the source's parts until this runs; without it, pausing or
// delaying a copy would act on the source's objects. A reference list added to the class needs a
// line here as well.
void ZqFxBehaviour::remapReferences(const ObjectRemap& copies) {
    for (auto& d : listNeedDelayPaticleSystem) copies.apply(d.obj);
    for (auto& d : listNeedDelayObj) copies.apply(d.obj);
    for (auto& p : listParticleSystem) copies.apply(p);
    for (auto& a : listAnimator) copies.apply(a);
    for (auto& r : listRenderer) copies.apply(r);
    for (auto& f : listFxRotate) copies.apply(f);
}

void ZqFxBehaviour::awake() {
    // A filled list is kept as it is, which lets content leave some renderers out of whatever
    // works through this list.
    if (listRenderer.empty())
        for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(true)) listRenderer.emplace_back(r);
    matPropBlock.Clear();
    if (!listParticleSystem.empty()) {
        // An entry whose particle system is missing keeps 1, so the indexes stay in step.
        listOriPSSimulateSpeed.assign(listParticleSystem.size(), 1.f);
        for (std::size_t i = 0; i < listParticleSystem.size(); ++i)
            if (ParticleSystem* p = listParticleSystem[i].get()) listOriPSSimulateSpeed[i] = p->main.simulationSpeed;
    }
}

// Each activation starts the delays afresh, so an effect that was switched off and is used again
// replays them.
void ZqFxBehaviour::onEnable() { InitDelay(); }

void ZqFxBehaviour::InitDelay() {
    isPause = false;
    isAllDelayFinished = false;
    // Sized to the lists at each start, so a list changed since cannot
    // index past its times.
    listPsCalcTime.assign(listNeedDelayPaticleSystem.size(), 0.f);
    for (std::size_t i = 0; i < listNeedDelayPaticleSystem.size(); ++i) {
        const DelayObjStruct& d = listNeedDelayPaticleSystem[i];
        // A part's own delay comes on top of the shared one: 0.5 with a TotalDelay of 1 waits 1.5
        // s.
        listPsCalcTime[i] = d.delay + TotalDelay;
        // An entry with practically no delay of its own is not hidden here, even when TotalDelay
        // is set. The other list below hides its entries whatever their delay.
        if (GameObject* g = d.obj.get(); g && d.delay > 0.001f) g->setActive(false);
    }
    listOtherCalcTime.assign(listNeedDelayObj.size(), 0.f);
    for (std::size_t i = 0; i < listNeedDelayObj.size(); ++i) {
        const DelayObjStruct& d = listNeedDelayObj[i];
        listOtherCalcTime[i] = d.delay + TotalDelay;
        if (GameObject* g = d.obj.get()) g->setActive(false);
    }
}

void ZqFxBehaviour::update() {
    // Once every part is due, this returns at once until the next InitDelay.
    if (isPause || isAllDelayFinished) return;
    const float dt = Engine::current().time().deltaTime();
    bool allDone = true;
    auto count = [&](std::vector<DelayObjStruct>& list, std::vector<float>& times) {
        for (std::size_t i = 0; i < list.size() && i < times.size(); ++i) {
            times[i] -= dt;
            if (times[i] <= 0) {
                // Due entries are looked at again each frame while another delay is pending, so a
                // due part that was switched off in the meantime comes back on.
                if (GameObject* g = list[i].obj.get(); g && !g->activeSelf()) g->setActive(true);
            } else {
                allDone = false;
            }
        }
    };
    count(listNeedDelayPaticleSystem, listPsCalcTime);
    count(listNeedDelayObj, listOtherCalcTime);
    if (allDone) isAllDelayFinished = true;
}

bool ZqFxBehaviour::HasMovingTexture(const Renderer& r) {
    if (!r.sharedMaterial) return false;
    const std::string shader = r.sharedMaterial->shaderName();
    for (const std::string& prefix : ZqGameConst::ListPauseFxShaderName())
        if (shader.rfind(prefix, 0) == 0) return true;
    return false;
}

// Only the switch changes in each renderer's block, so that a fade's alpha
// written there survives a pause and a resume.
void ZqFxBehaviour::setUVMove(float state) {
    for (auto& ref : listRenderer) {
        Renderer* r = ref.get();
        if (!r || !HasMovingTexture(*r)) continue;
        r->GetPropertyBlock(matPropBlock);
        matPropBlock.SetFloat(kUVMoveState, state);
        r->SetPropertyBlock(matPropBlock);
    }
}

void ZqFxBehaviour::Pause() {
    isPause = true;
    for (auto& ref : listParticleSystem)
        if (ParticleSystem* p = ref.get(); p && p->isPlaying() && !p->isStopped()) p->Pause();
    setUVMove(0);
    for (auto& ref : listAnimator)
        if (Animator* a = ref.get()) a->speed = 0;
    for (auto& ref : listFxRotate)
        if (ZqFxRotate* f = ref.get()) f->Pause();
}

void ZqFxBehaviour::Resume() {
    // Without a pause there is nothing to undo, and going on would overwrite the animators'
    // speeds.
    if (!isPause) return;
    isPause = false;
    for (auto& ref : listParticleSystem)
        if (ParticleSystem* p = ref.get(); p && p->isPaused()) p->Play();
    setUVMove(1);
    for (auto& ref : listAnimator)
        if (Animator* a = ref.get()) a->speed = playSpeed;
    for (auto& ref : listFxRotate)
        if (ZqFxRotate* f = ref.get()) f->Resume();
}

void ZqFxBehaviour::Reset() {
    // Must come before Resume, which hands playSpeed to the animators.
    playSpeed = 1;
    Resume();
}

void ZqFxBehaviour::SetPlaySpeed(float speed) {
    playSpeed = speed;
    for (std::size_t i = 0; i < listParticleSystem.size(); ++i)
        if (ParticleSystem* p = listParticleSystem[i].get())
            p->main.simulationSpeed = i < listOriPSSimulateSpeed.size() ? listOriPSSimulateSpeed[i] * speed : speed;
    // Speed 0 leaves pending delays unbounded; a time already due stays as it
    // is rather than turning into a NaN or an infinity of the wrong sign.
    auto divide = [speed](std::vector<float>& times) {
        for (float& t : times) {
            if (t <= 0) continue;
            // update counts in plain frame time, so the speed has to go into the time left: 3 s at
            // speed 2 becomes 1.5 s.
            t = speed > 0 ? t / speed : std::numeric_limits<float>::infinity();
        }
    };
    divide(listPsCalcTime);
    divide(listOtherCalcTime);
    SetListAnimatorSpeed(playSpeed);
}

void ZqFxBehaviour::SetListAnimatorSpeed(float speed) {
    for (auto& ref : listAnimator)
        if (Animator* a = ref.get()) a->speed = speed;
}

namespace {
void setEntryActive(std::vector<DelayObjStruct>& list, int index, bool on) {
    // An index outside the list, negative ones included, is ignored. The entry's countdown is not
    // touched, so update can still show a part hidden this way.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return;
    GameObject* g = list[static_cast<std::size_t>(index)].obj.get();
    if (g && g->activeSelf() != on) g->setActive(on);
}
} // namespace

void ZqFxBehaviour::SetPsActive(int index, bool isActive) { setEntryActive(listNeedDelayPaticleSystem, index, isActive); }
void ZqFxBehaviour::SetOtherActive(int index, bool isActive) { setEntryActive(listNeedDelayObj, index, isActive); }

void ZqFxBehaviour::Init() {
    if (listAnimator.empty())
        for (Animator* a : gameObject().getComponentsInChildren<Animator>(true)) listAnimator.emplace_back(a);
    if (listParticleSystem.empty()) {
        for (ParticleSystem* p : gameObject().getComponentsInChildren<ParticleSystem>(true)) {
            listParticleSystem.emplace_back(p);
            // Added together with the system to keep both lists in step; awake reads the speeds
            // anew.
            listOriPSSimulateSpeed.push_back(p->main.simulationSpeed);
        }
    }
    if (listFxRotate.empty())
        for (ZqFxRotate* f : gameObject().getComponentsInChildren<ZqFxRotate>(true)) listFxRotate.emplace_back(f);
}

} // namespace zq
