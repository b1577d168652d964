/*
 * Draws a polyline through the object's LineRenderer and can let its newest segment grow into
 * place. pointList keeps the final points and drawn_ the points as shown; both gain one entry per
 * AddPoint, and a tween moves the drawn entry from the previous point to its target. growths_
 * counts the running tweens. Init has to come first, since redraw does nothing until a line
 * renderer is held.
 */
#include "world/fx/zq_line_renderer_item.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/media/tween_manager.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"

namespace zq {

void ZqLineRendererItem::Init(std::shared_ptr<Material> material, float width) {
    LineRenderer* line = gameObject().getComponent<LineRenderer>();
    lineRenderer = Ref<LineRenderer>(line);
    if (!line) return;
    if (!material) {
        material = std::make_shared<Material>(Shader::Named("Sprites/Default"));
        material->name = "Sprites/Default";
    }
    line->sharedMaterial = std::move(material);
    line->startWidth = width;
    line->endWidth = width;
    line->loop = false;
}

void ZqLineRendererItem::redraw() {
    LineRenderer* line = lineRenderer.get();
    if (!line) return;
    // The count is brought in line with drawn_ before the positions go over; during a growth the
    // sizes already match and the call is skipped.
    if (line->positionCount() != static_cast<int>(drawn_.size()))
        line->setPositionCount(static_cast<int>(drawn_.size()));
    line->SetPositions(drawn_);
}

void ZqLineRendererItem::AddPoint(Vector3 position, bool animateGrowth, float duration) {
    pointList.push_back(position);
    const std::size_t count = pointList.size();
    if (!animateGrowth || count < 2) {
        drawn_.push_back(position);
        // While a growth runs, its next step draws this point too.
        if (growths_ == 0) redraw();
        return;
    }
    const std::size_t index = count - 1;
    const Vector3 from = pointList[index - 1];
    drawn_.resize(count);
    // The new end starts on the previous point, a segment of no length. From (0,0,0) to (10,0,0),
    // t = 0.5 draws it at (5,0,0).
    drawn_[index] = from;
    redraw();
    TweenManager* tweens = TweenManager::current();
    // Without a tween manager the point jumps to its target, and growths_ stays as it was, so isDo
    // cannot stay raised for a growth that never runs.
    if (!tweens) {
        drawn_[index] = position;
        redraw();
        return;
    }
    ++growths_;
    isDo = true;
    Ref<ZqLineRendererItem> self(this);
    auto tween = TweenManager::DOFloat(0, 1, duration, [self, index, from, position](float t) {
        ZqLineRendererItem* item = self.get();
        // The item may be gone, or its points cleared, while the tween still runs.
        if (!item || index >= item->drawn_.size()) return;
        item->drawn_[index] = from + (position - from) * t;
        item->redraw();
    });
    tween->SetId("LineRenderer_" + name);
    tween->SetTarget(this);
    tween->OnComplete([self, index] {
        ZqLineRendererItem* item = self.get();
        if (!item) return;
        EngineLog::instance().info("ZqLineRendererItem " + item->name + " reached point " +
                                   std::to_string(index));
        if (--item->growths_ <= 0) {
            item->growths_ = 0;
            item->isDo = false;
        }
    });
    tweens->Play(tween);
}

void ZqLineRendererItem::ClearPoints() {
    if (TweenManager* tweens = TweenManager::current()) tweens->KillTarget(this);
    // The count is reset here, not left to the completion callbacks of the stopped growths.
    growths_ = 0;
    isDo = false;
    pointList.clear();
    drawn_.clear();
    redraw();
}

void ZqLineRendererItem::onDestroy() {
    if (TweenManager* tweens = TweenManager::current()) tweens->KillTarget(this);
}

} // namespace zq
