/*
 * Animates parts from a ring back to their saved poses. awake fixes the order once: objs, objPos,
 * objRot and objSca run in parallel, so an index k means the same part in all four and in its
 * start time, jiange * k. StartBuild puts the parts on the ring and zeroes timer, and update moves
 * them until zongshijian. awake has to come before StartBuild, or there are no parts to lay out.
 */
#include "world/scene/buildingrepair.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace zq {

namespace {
Vector3 lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

// Goes depth first and skips an inactive child together with everything below it. A part and its
// own active children are both listed, so each moves in its parent's space.
void collect(Transform& t, std::vector<Ref<Transform>>& out) {
    for (std::size_t i = 0; i < t.childCount(); ++i) {
        Transform& c = t.getChild(i);
        if (!c.gameObject().activeSelf()) continue;
        out.emplace_back(c);
        collect(c, out);
    }
}
} // namespace

void Buildingrepair::awake() {
    mutransform = Ref<Transform>(transform());
    thisobj = Ref<GameObject>(gameObject());
    collect(transform(), objs);
    // The exchange sort the scenes were laid out with: equal heights keep no stable order.
    for (std::size_t i = 0; i + 1 < objs.size(); ++i)
        for (std::size_t j = i + 1; j < objs.size(); ++j)
            if (objs[i].get()->position().y > objs[j].get()->position().y) std::swap(objs[i], objs[j]);
    for (const auto& r : objs) {
        Transform* t = r.get();
        objPos.push_back(t->localPosition());
        objRot.push_back(t->localEulerAngles());
        objSca.push_back(t->localScale());
    }
    // The default 3 seconds and 10 parts give 0.25, so the last part starts at 2.25. The value is
    // computed once and does not follow a later change of zongshijian; with no parts it is 0,
    // which avoids a division by zero.
    jiange = objs.empty() ? 0 : (zongshijian - 0.5f) / static_cast<float>(objs.size());
}

void Buildingrepair::StartBuild() {
    isjianzao = true;
    const std::size_t n = objs.size();
    if (n > 0) {
        const float step = 360.0f / static_cast<float>(n);
        std::size_t k = 0;
        // Four parts get 0, 90, 180 and 270 degrees. The test on k keeps the index in range when
        // rounding leaves a just below 360 after the last part.
        for (float a = 0; a < 360 && k < n; a += step, ++k) {
            Transform* t = objs[k].get();
            // A part that is gone is skipped but keeps its slot, so the indices of the others
            // still match their saved poses.
            if (!t) continue;
            const float theta = a * 3.14f / 180;
            t->setLocalPosition({radius * std::cos(theta), 0, radius * std::sin(theta)});
            t->setLocalEulerAngles(xuanzhuan);
            t->setLocalScale({0, 0, 0});
        }
    }
    timer = 0;
}

void Buildingrepair::AddAct(const Delegate<void()>& handler) { act.push_back(handler); }

// Takes out the first equal handler; one that is not in the list changes nothing.
void Buildingrepair::RemoveAct(const Delegate<void()>& handler) {
    auto it = std::find(act.begin(), act.end(), handler);
    if (it != act.end()) act.erase(it);
}

void Buildingrepair::update() {
    if (!isjianzao) return;
    timer += Engine::current().time().deltaTime();
    for (std::size_t k = 0; k < objs.size(); ++k) {
        Transform* t = objs[k].get();
        if (!t) continue;
        const float f = std::clamp(timer - jiange * static_cast<float>(k), 0.0f, 1.0f);
        // Blends from the current pose, not from the ring, so the movement gathers pace: with f of
        // 0.05 and then 0.1, 0.95 * 0.9 = 0.855 of the way is left after two frames.
        t->setLocalPosition(lerp(t->localPosition(), objPos[k], f));
        t->setLocalEulerAngles(lerp(t->localEulerAngles(), objRot[k], f));
        t->setLocalScale(lerp(t->localScale(), objSca[k], f));
    }
    if (timer >= zongshijian) {
        // Cleared before the handlers run, so a handler that calls StartBuild again is not undone.
        isjianzao = false;
        // A copy: a handler may take itself out.
        const auto handlers = act;
        for (const auto& h : handlers)
            if (h) h();
    }
}

} // namespace zq
