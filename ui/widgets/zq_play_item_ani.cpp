/*
 * Walks a list's children in index order and plays an entry animation on each. start() caches the
 * parent transform and the frame-rate state, StartPlayListAni queues playRoutine under this
 * component as owner, and the routine activates each child and passes it to animate. The routine
 * holds a Ref and resolves it again after each wait, as the component may be gone by then. start()
 * has to run first: with listRoot unset the routine cancels this component's queued work and ends.
 */
#include "ui/widgets/zq_play_item_ani.h"

#include "core/scheduler/zq_coroutine_manager.h"
#include "core/scheduler/zq_work.h"
#include "core/util/zq_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "ui/widgets/zq_list_item_tweens.h"

namespace zq {

void ZqPlayItemAni::start() {
    listRoot = &transform();
    is60FrameState = ZqUtil::GetFrameState();
}

void ZqPlayItemAni::onDestroy() {
    if (ZqCoroutineManager* runner = ZqCoroutineManager::Instance()) runner->CancelWork(this);
}

void ZqPlayItemAni::StartPlayListAni() {
    if (ZqCoroutineManager* runner = ZqCoroutineManager::Instance())
        runner->EnqueueWork(playRoutine(Ref<ZqPlayItemAni>(this)), this);
}

void ZqPlayItemAni::animate(GameObject& child) {
    switch (playItemAni) {
    case ItemAnimType::UnilateralSliding:
        ZqListItemTweens::UnilateralSliding(child);
        break;
    case ItemAnimType::FadeIn:
        if (Transform* body = ZqListItemTweens::Body(child)) ZqListItemTweens::FadeIn(body->gameObject(), 0.15f);
        break;
    case ItemAnimType::BounceFadeIn:
        ZqListItemTweens::PlainBounceFadeIn(child);
        break;
    case ItemAnimType::None:
        break;
    }
}

ZqWork ZqPlayItemAni::playRoutine(Ref<ZqPlayItemAni> ref) {
    ZqPlayItemAni* self = ref.get();
    auto cancel = [&] {
        if (ZqCoroutineManager* runner = ZqCoroutineManager::Instance()) runner->CancelWork(self);
    };
    if (!self) co_return;
    if (!self->listRoot) {
        cancel();
        co_return;
    }
    for (std::size_t i = 0;; ++i) {
        Transform* root = self->listRoot.get();
        if (!root) {
            cancel();
            co_return;
        }
        if (i >= root->childCount()) co_return;
        if (self->listFrameUpdate) {
            // Frames to wait before each child, the first included; is60FrameState doubles them,
            // to 2 instead of 1 for BounceFadeIn and to 4 instead of 2 for the other kinds.
            int waits = self->playItemAni == ItemAnimType::BounceFadeIn ? (self->is60FrameState ? 2 : 1)
                                                                        : (self->is60FrameState ? 4 : 2);
            for (int w = 0; w < waits; ++w) {
                co_yield nullptr;
                if (!(self = ref.get())) co_return;
            }
            root = self->listRoot.get();
            // The parent or its child count may have changed during the wait, so both are checked
            // again before getChild.
            if (!root || i >= root->childCount()) {
                cancel();
                co_return;
            }
        }
        GameObject& child = root->getChild(i).gameObject();
        child.setActive(true);
        self->animate(child);
    }
}

} // namespace zq
