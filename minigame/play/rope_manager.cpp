/*
 * Drops ropes in two ways. Given a segment, it frees the joint and hides the rope's pieces at
 * once; given a rope index, it starts a routine that does so for the matching segments half a
 * second later. Starting up also turns on the game manager's swipe trail.
 */
#include "minigame/play/rope_manager.h"

#include "minigame/play/game_manager.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/physics2d/hinge_joint_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

namespace zq::minigame {

void RopeNode::remapReferences(const ObjectRemap& copies) {
    copies.apply(_rig);
    copies.apply(hingeJoin2D);
    copies.apply(gRopeParent);
}

void RopeManager::awake() { SetInstance(this); }

void RopeManager::start() {
    if (GameManager* gm = GameManager::Instance()) gm->canUseTrail = true;
}

void RopeManager::remapReferences(const ObjectRemap& copies) {
    for (auto& node : ropeNode) copies.apply(node);
}

void RopeManager::UnUseRope(RopeNode& ropeNote) {
    if (HingeJoint2D* joint = ropeNote.hingeJoin2D.get()) joint->setEnabled(false);
    if (GameObject* parent = ropeNote.gRopeParent.get()) {
        Transform& t = parent->transform();
        // Only the children go inactive; the parent stays active, and its name is used in the log
        // line below.
        for (std::size_t i = 0; i < t.childCount(); ++i) t.getChild(i).gameObject().setActive(false);
    }
    EngineLog::instance().info("pinpull: cut " + (ropeNote.gRopeParent ? ropeNote.gRopeParent->name()
                                                                        : ropeNote.gameObject().name()));
}

void RopeManager::UnUseRope(int ropeIdex) {
    EngineLog::instance().error("UnUseRope");
    startRoutine(HideAllRope(ropeIdex));
}

Routine RopeManager::HideAllRope(int ropeIdex) {
    co_await seconds(0.5f);
    for (const auto& ref : ropeNode) {
        RopeNode* node = ref.get();
        // Skips empty references and other ropes' segments, so several nodes sharing one index all
        // drop in the same pass.
        if (!node || node->ropeIndex != ropeIdex) continue;
        if (HingeJoint2D* joint = node->hingeJoin2D.get()) joint->setEnabled(false);
        node->gameObject().setActive(false);
    }
}

} // namespace zq::minigame
