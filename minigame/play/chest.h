#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/physics2d/contact_2d_handler.h"

#include <string>

namespace zq {
class GameObject;
class Rigidbody2D;
class SkeletonGraphic;
} // namespace zq

namespace zq::minigame {

// The treasure chest: the hero's touch opens it and wins, or, in a level with
// a battle event, first starts the battle and opens afterwards, telling the
// host where on the screen the reward comes from (9105). Lava destroys it and
// the hero with it.
class Chest final : public Component, public Contact2DHandler {
public:
    const char* typeName() const override { return "Chest"; }
    void onEnable() override;
    void start() override;
    void remapReferences(const ObjectRemap& copies) override;
    void onTriggerEnter2D(Collider2D& other) override;

    bool hasDetect = false;
    Ref<GameObject> _pOpenChest;
    Ref<SkeletonGraphic> saChest;
    std::string animOpen = "open";
    Ref<Rigidbody2D> rig2d;

    Routine IEOpenChest();
    // Sets anim on track 0 of the skeleton unless it already plays there
    // (a running clip is not restarted). Nothing of the play calls it.
    static void PlayAnim(SkeletonGraphic* saPlayer, const std::string& anim, bool isLoop);

private:
    void onComplete();
};

} // namespace zq::minigame
