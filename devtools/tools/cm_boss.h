#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace zq {

class Animator;
class Button;

// The boss viewer: a click on "boss 01" .. "boss 05" starts that boss's
// camera animation; the return button plays the way back and lets the
// "Return" flag go a second later.
class CM_Boss : public Component {
public:
    const char* typeName() const override { return "CM_Boss"; }
    static constexpr const char* kCameraAni = "CameraAni";
    static constexpr const char* kReturn = "Return";

    Ref<Animator> CamAnimator;
    Ref<Button> returnbtn;
    int CameraAni = 0;
    bool Return = false;
    float returnTime = 1;
    bool isinput = false;

    void start() override;
    void update() override;
    void ReturnMain();
    void remapReferences(const ObjectRemap& copies) override;

private:
    // The animator, or null after one warning.
    Animator* animator();
    bool bound_ = false;
    bool warned_ = false;
};

} // namespace zq
