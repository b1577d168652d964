#pragma once
#include "platform/engine/component.h"

namespace zq {

// Steps the game's event bus once a frame in the developers' scenes, which
// run without the client's entry component that otherwise does it: the
// window manager closes windows through the bus's timer events.
class DevEventBusTicker : public Component {
public:
    const char* typeName() const override { return "DevEventBusTicker"; }
    void update() override;
};

} // namespace zq
