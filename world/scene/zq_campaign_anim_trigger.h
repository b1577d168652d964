#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"

#include <string>

namespace zq {

class Animator;
class Transform;

// A prop that plays once when a tracked point comes near: its animator
// trigger and a restart of its effect object, then a pause of four seconds
// before it may fire again. The threshold is drawn afresh each time between
// maxCheckDistance - 10 and maxCheckDistance, and is compared with the
// squared distance, as the scenes were tuned.
class ZqCampaignAnimTrigger : public Component {
public:
    const char* typeName() const override { return "ZqCampaignAnimTrigger"; }
    static constexpr float kRearm = 4;

    Vector3 judgePos{0, 0, 4};
    Ref<Transform> judgePoint;
    Ref<Animator> animator;
    std::string triggerAnimName;
    Ref<Transform> triggerFx;
    float maxCheckDistance = 30;
    bool isPlaying = false;
    float distance = 0;

    void start() override;
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    void drawDistance();
    float rearmAt_ = 0;
};

} // namespace zq
