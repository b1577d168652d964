#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <list>
#include <memory>
#include <vector>

namespace zq {

class GameObject;
class Material;

// The campaign's ground ring: it turns about its x axis, and pieces made
// from its children "Template1" and "Template2" are taken in turn (Template2,
// then Template1 and Template2 alternating, as repeatTimes counts) onto the
// end of the ring as it turns and dropped from its start once they have
// turned past one piece's angle. Without both templates it logs one error
// and idles.
class ZqCampaignGroundRollBehaviour : public Component {
public:
    const char* typeName() const override { return "ZqCampaignGroundRollBehaviour"; }
    enum class RunMode { Runtime = 0, Design = 1 };

    int angle = 10;
    float speed = -3;
    bool isRotate = false;
    int showGroundsCount = 3;
    RunMode mode = RunMode::Runtime;
    std::vector<Ref<GameObject>> ground1Array;
    std::vector<Ref<GameObject>> ground2Array;
    int repeatTimes = 0;
    Quaternion initRotation{};
    std::list<Ref<GameObject>> transList;
    std::vector<std::shared_ptr<Material>> listMat;

    void start() override;
    void update() override;
    void onEnable() override;
    void onDestroy() override;

private:
    void frameStep(float dt);
    void receiveNoShadows();
    bool running_ = false;
};

} // namespace zq
