#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace zq {

class Transform;
class ZqWork;

// The staggered entry of an ordinary list's children: StartPlayListAni queues
// a routine on ZqCoroutineManager that shows and animates the children one
// after another, waiting frames between them when listFrameUpdate is on.
class ZqPlayItemAni : public Component {
public:
    enum class ItemAnimType { None = 0, BounceFadeIn = 1, FadeIn = 2, UnilateralSliding = 3 };

    bool listFrameUpdate = true;
    ItemAnimType playItemAni = ItemAnimType::BounceFadeIn;
    // The items' parent: the own transform, taken when the component starts.
    Ref<Transform> listRoot;
    bool is60FrameState = false;

    const char* typeName() const override { return "ZqPlayItemAni"; }
    void start() override;
    // Only this component's routines go (the runner's queue is shared).
    void onDestroy() override;
    void StartPlayListAni();

private:
    static ZqWork playRoutine(Ref<ZqPlayItemAni> self);
    void animate(GameObject& child);
};

} // namespace zq
