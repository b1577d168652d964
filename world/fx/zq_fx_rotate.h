#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

namespace zq {

// Spins a part of an effect about its own axes at a constant rate (degrees a
// second, scaled frame time). A rate whose components are all within ±0.1 at
// creation never turns: such a part is taken for one left still.
class ZqFxRotate : public Component {
public:
    const char* typeName() const override { return "ZqFxRotate"; }
    Vector3 rotate{};
    bool needUpdate = true;
    bool isPause = false;

    void Pause() { isPause = true; }
    void Resume() { isPause = false; }

    void awake() override;
    void update() override;

private:
    Ref<Transform> cachedTrans;
};

} // namespace zq
