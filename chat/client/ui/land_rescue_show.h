#pragma once
#include "chat/client/ui/message_show_base.h"
#include "platform/base/delegate.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {
class GameObject;
}

namespace zq::parlo {

// The button of a land-rescue call under its text bubble: over the bubble's
// lower edge for a one-line message, below a taller one (30 more units). A
// tap hands the host the common UI event {"type":1,"jsonParam":"<sender id>"}.
class LandRescueShow : public Component, public MessageShowBase {
public:
    const char* typeName() const override { return "LandRescueShow"; }

    Vector2 pivotLeft{0, 1}, pivotRight{1, 1};
    Vector2 anchorLeft{0, 1}, anchorRight{1, 1};
    float TextDefaultHeight = 75;

    float UpdateValue(const CMessage& msg, const CUserInfo& userInfo, float textHeight) override;

private:
    Ref<GameObject> clickTarget_;
    Delegate<void()> click_;
};

} // namespace zq::parlo
