#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace zq {

class Transform;

// Keeps a flat shadow under a coin: each frame the shadow lies at the coin's
// x and z, Height below it, or on the plane y = Height while a battle is
// shown, turned flat (90 degrees about x).
class ZqCoinShadowCtrl : public Component {
public:
    float Height = 0;
    Ref<Transform> Shadow;

    const char* typeName() const override { return "ZqCoinShadowCtrl"; }
    void remapReferences(const ObjectRemap& copies) override;
    void update() override;
    void SetShadowHeightPos(float pos) { Height = pos; }
};

} // namespace zq
