#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace zq {

class Animator;

// The transforming boss's viewer: a click on the boss (tag "boss 01") makes
// it jump, one on its leg (tag "Leg") reloads; either ends by itself, and a
// click on the other while one runs only ends the other's flag.
class CM_Boss_test1 : public Component {
public:
    const char* typeName() const override { return "CM_Boss_test1"; }
    static constexpr float kJumpTime = 1.2f;
    static constexpr float kReloadTime = 2.7f;

    // The boss before and after its transformation.
    Ref<Animator> bianshenqian;
    Ref<Animator> bianshenhou;
    bool isjump = false;
    bool isreload = false;
    float m_time = 0;

    void start() override { m_time = 0; }
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    // Sets the flag on both animators that are there (one warning when one is missing).
    void setBoth(const char* before, const char* after, bool value);
    bool warned_ = false;
};

} // namespace zq
