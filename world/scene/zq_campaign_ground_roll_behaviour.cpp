/*
 * Runs a ring of ground pieces from two small pools. start fills the pools and places the first
 * piece, then frameStep turns the ring, appends a free piece at the back of transList and retires
 * the front one. An inactive piece counts as free, so the active flag is what hands pieces back
 * for reuse.
 */
#include "world/scene/zq_campaign_ground_roll_behaviour.h"

#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace zq {

namespace {

// Returns null when every piece is in use or destroyed; frameStep then appends nothing in that
// step.
GameObject* firstInactive(const std::vector<Ref<GameObject>>& list) {
    for (const auto& r : list)
        if (GameObject* g = r.get(); g && !g->activeSelf()) return g;
    return nullptr;
}

// The template itself, then copies under the same parent with a reset pose
// and the template's lightmap placement.
std::vector<Ref<GameObject>> piecesOf(GameObject& tpl, int count) {
    std::vector<Ref<GameObject>> out;
    if (count < 1) return out;
    out.emplace_back(tpl);
    for (int i = 1; i < count; ++i) {
        GameObject& copy = instantiate(tpl, tpl.transform().parent());
        copy.transform().setLocalPosition({});
        copy.transform().setLocalRotation({});
        copy.transform().setLocalScale({1, 1, 1});
        ZqUtil::CopyLightmapInfo(&tpl.transform(), &copy.transform());
        out.emplace_back(copy);
    }
    return out;
}

} // namespace

// Does nothing while listMat is empty, so onEnable may call it before start has run.
void ZqCampaignGroundRollBehaviour::receiveNoShadows() {
    for (auto& m : listMat) {
        m->EnableKeyword("_RECEIVE_SHADOWS_OFF");
        m->SetFloat("_ReceiveShadows", 0);
    }
}

void ZqCampaignGroundRollBehaviour::start() {
    mode = RunMode::Runtime;
    Transform* t1 = transform().find("Template1");
    Transform* t2 = transform().find("Template2");
    if (!t1 || !t2) {
        EngineLog::instance().error("ZqCampaignGroundRollBehaviour on " + name() + ": the children " +
                                    (t1 ? "" : "Template1 ") + (t2 ? "" : "Template2 ") + "are missing");
        return;
    }
    for (Transform* t : {t1, t2})
        if (auto* r = t->gameObject().getComponent<Renderer>())
            if (auto m = r->material()) listMat.push_back(std::move(m));
    receiveNoShadows();
    // Each template is switched off before it is copied, so the pool begins with pieces that
    // firstInactive can hand out.
    t1->gameObject().setActive(false);
    // The two pools together hold showGroundsCount + 1 pieces: for 3 that is 2 and 2, for 4 it is
    // 2 and 3.
    ground1Array = piecesOf(t1->gameObject(), (showGroundsCount + 1) / 2);
    t2->gameObject().setActive(false);
    ground2Array = piecesOf(t2->gameObject(), (showGroundsCount + 2) / 2);
    repeatTimes = 1;
    initRotation = t1->rotation();
    // With an angle of 10 the first piece lies at -20 degrees and the following ones are laid at
    // -10, 0, 10 and so on.
    t2->setLocalRotation(Quaternion::euler(-2.0f * static_cast<float>(angle), 0, 0));
    t2->gameObject().setActive(true);
    transList = {Ref<GameObject>(t2->gameObject())};
    running_ = true;
    // A step appends at most one piece, so several run now to lay out the ring before the first
    // update.
    for (int i = 0; i < showGroundsCount; ++i) frameStep(Engine::current().time().deltaTime());
}

void ZqCampaignGroundRollBehaviour::update() {
    if (running_) frameStep(Engine::current().time().deltaTime());
}

void ZqCampaignGroundRollBehaviour::frameStep(float dt) {
    if (isRotate)
        transform().setLocalRotation(transform().localRotation() * Quaternion::euler(speed * dt, 0, 0));
    // Removing destroyed pieces first is what lets the code below use the back and front pointers
    // without null checks.
    std::erase_if(transList, [](const Ref<GameObject>& r) { return !r.get(); });
    if (transList.empty()) return;
    GameObject* last = transList.back().get();
    const float a = static_cast<float>(angle);
    // The angle between two rotations has no sign, so this limits how far the last piece may be
    // from the starting rotation on either side: 30 degrees for 3 pieces of 10.
    if (Quaternion::angle(last->transform().rotation(), initRotation) <=
        static_cast<float>(showGroundsCount) * a) {
        GameObject* next = nullptr;
        // repeatTimes swings between 1 and 0 to alternate the pools, and it changes even if the
        // chosen pool has no free piece.
        if (repeatTimes <= 0) {
            next = firstInactive(ground2Array);
            repeatTimes = 1;
        } else {
            next = firstInactive(ground1Array);
            --repeatTimes;
        }
        if (next) {
            // Built from the last piece's local rotation, so the spacing stays one angle however
            // far the parent has turned.
            next->transform().setLocalRotation(Quaternion::euler(a, 0, 0) *
                                               last->transform().localRotation());
            next->setActive(true);
            transList.emplace_back(*next);
        }
    }
    GameObject* first = transList.front().get();
    if (Quaternion::angle(first->transform().rotation(), initRotation) > a) {
        // Deactivating returns the piece to its pool; taking it off the list alone would leave it
        // visible and unavailable.
        first->setActive(false);
        transList.pop_front();
    }
}

void ZqCampaignGroundRollBehaviour::onEnable() { receiveNoShadows(); }

void ZqCampaignGroundRollBehaviour::onDestroy() {
    // The instances were made for this ring; the renderers let theirs go.
    for (auto& r : ground1Array)
        if (GameObject* g = r.get())
            if (auto* renderer = g->getComponent<Renderer>()) renderer->destroyMaterialInstance();
    for (auto& r : ground2Array)
        if (GameObject* g = r.get())
            if (auto* renderer = g->getComponent<Renderer>()) renderer->destroyMaterialInstance();
    listMat.clear();
}

} // namespace zq
