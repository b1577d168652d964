/*
 * Keeps the named routes and makes the current one grow waypoint by waypoint. A component
 * registers a name, CreateLine builds the background, flow and main lines and starts a stepping
 * routine on that component, and after each wait the routine calls StepRoute, which hands one
 * waypoint to the main and flow lines. SetStopIndex limits how far this goes and StopAddPoint
 * pauses it. All of it works on the shared dictionary entry, so Register must come before the
 * other calls, and DestroyAll ends the route by erasing the entry.
 */
#include "world/fx/zq_line_renderer_mgr.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/layer_mask.h"
#include "platform/render/line_renderer.h"
#include "world/fx/zq_line_renderer.h"

#include <algorithm>

namespace zq {

namespace {

// Seconds to wait when a route has no live component; the routine then keeps checking at a slow
// pace.
constexpr float kIdleInterval = 0.5f;

// An index past the end gives null, for which Init makes its default material. A negative index is
// not checked here, so callers clamp it first.
std::shared_ptr<Material> pick(const std::vector<std::shared_ptr<Material>>& list, int index) {
    return index < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(index)] : nullptr;
}

// The waypoints below end that exist, in order.
std::vector<Vector3> presentWaypoints(const ZqLineRenderer& owner, int end) {
    // Absent waypoints are skipped, so the result can be shorter than end: end 3 with the second
    // waypoint absent gives two points. An end of 0 or less gives none.
    std::vector<Vector3> out;
    const int count = std::min(end, static_cast<int>(owner.addPointList.size()));
    for (int i = 0; i < count; ++i)
        if (Transform* t = owner.addPointList[static_cast<std::size_t>(i)].get())
            out.push_back(t->position());
    return out;
}

void removeLine(Ref<ZqLineRendererItem>& line) {
    if (ZqLineRendererItem* item = line.get()) {
        // Clearing first stops the growths that target the item, before its object is destroyed.
        item->ClearPoints();
        destroy(item->gameObject());
    }
    line.reset();
}

// The route's stepping routine: waits the current route's interval, then lets
// the route that was current when the wait began take one growth step.
Routine stepping(std::string routeName) {
    for (;;) {
        ZqLineRendererMgr* mgr = ZqLineRendererMgr::TryInstance();
        if (!mgr) co_return;
        // A copy, because _curCoroutineName can change during the wait and StepRoute compares the
        // name from before it with the one after it.
        const std::string stateName = mgr->_curCoroutineName;
        co_await seconds(mgr->IntervalOf(stateName));
        // Looked up again after the wait, since the manager may have gone in the meantime; the
        // routine then ends.
        mgr = ZqLineRendererMgr::TryInstance();
        if (!mgr) co_return;
        mgr->StepRoute(routeName, stateName);
    }
}

} // namespace

ZqLineRendererMgr::ZqLineRendererMgr() { EngineLog::instance().info("ZqLineRendererMgr new _instance"); }

// False means that a live component already holds the name, and the route stays with it. The new
// owner is not stored in that case.
bool ZqLineRendererMgr::Register(const std::string& name, ZqLineRenderer& owner) {
    auto it = lineRendererItemInfoDict.find(name);
    if (it == lineRendererItemInfoDict.end()) {
        lineRendererItemInfoDict[name].lineRenderer = Ref<ZqLineRenderer>(owner);
        return true;
    }
    // A route left by a destroyed component goes to the next one that plays it.
    if (!it->second.lineRenderer.get()) {
        it->second.lineRenderer = Ref<ZqLineRenderer>(owner);
        // The old routine belonged to the destroyed component. With the flag down, the next
        // CreateLine starts one on the new component, while the indices and lines of the route are
        // kept.
        it->second.isStartCoroutine = false;
        return true;
    }
    return false;
}

ZqLineRendererItemInfo* ZqLineRendererMgr::Find(const std::string& name) {
    auto it = lineRendererItemInfoDict.find(name);
    return it == lineRendererItemInfoDict.end() ? nullptr : &it->second;
}

float ZqLineRendererMgr::IntervalOf(const std::string& name) {
    ZqLineRendererItemInfo* info = Find(name);
    ZqLineRenderer* owner = info ? info->lineRenderer.get() : nullptr;
    return owner ? owner->interval : kIdleInterval;
}

// Replaces the route's routine, so that one name never has two of them stepping it. The handle is
// stopped on the component that started it, which can differ from the present lineRenderer;
// routineOwner remembers which one that was.
void ZqLineRendererMgr::startRoutine(const std::string& name, ZqLineRendererItemInfo& info) {
    if (ZqLineRenderer* old = info.routineOwner.get(); old && info.routine.running())
        old->stopRoutine(info.routine);
    info.routine = {};
    info.routineOwner.reset();
    ZqLineRenderer* owner = info.lineRenderer.get();
    if (!owner) return;
    info.routine = owner->startRoutine(stepping(name));
    info.routineOwner = Ref<ZqLineRenderer>(owner);
}

void ZqLineRendererMgr::CreateLine(const std::string& name, int materialIndex) {
    EngineLog::instance().info("ZqLineRendererMgr CreateLine: " + name +
                               ", materialIndex: " + std::to_string(materialIndex));
    ZqLineRendererItemInfo* info = Find(name);
    if (!info) return;
    ZqLineRenderer* owner = info->lineRenderer.get();
    if (!owner) return;
    materialIndex = std::max(0, materialIndex);
    // Makes this the current route. The routines of other routes go on waiting, but their steps
    // return without adding a point.
    _curCoroutineName = name;
    // A repeated call finds the flag up and leaves the running routine alone. After StopAddPoint
    // lowered it, a fresh routine replaces the old one.
    if (!info->isStartCoroutine) {
        info->isStartCoroutine = true;
        startRoutine(name, *info);
    }
    info->isAddPoint = true;
    const int waypoints = static_cast<int>(owner->addPointList.size());
    // The background shows the whole path at once: all present waypoints, without growth and
    // whatever the stop index is. An existing background line is kept, with the material it has.
    if (owner->addBgLine && !info->curBgLineItem.get()) {
        ZqLineRendererItem* bg =
            CreateLineRendererItem(name, "lineBg", owner->lineWidth,
                                   pick(owner->materialBgList, materialIndex), owner->bgTextureMode, 0);
        info->curBgLineItem = Ref<ZqLineRendererItem>(bg);
        for (Vector3 p : presentWaypoints(*owner, waypoints)) bg->AddPoint(p, false, 0);
    }
    if (owner->addFlowLine && !info->curFlowLineItem.get()) {
        ZqLineRendererItem* flow =
            CreateLineRendererItem(name, "lineFlow", owner->lineWidth,
                                   pick(owner->materialFlowList, materialIndex), owner->flowTextureMode, 1);
        info->curFlowLineItem = Ref<ZqLineRendererItem>(flow);
        // With syncPoint the flow line starts with the stretch up to stopIndex already drawn, to
        // match the main line below.
        if (owner->syncPoint && info->stopIndex > 0)
            for (Vector3 p : presentWaypoints(*owner, info->stopIndex)) flow->AddPoint(p, false, 0);
    }
    if (!info->curLineItem.get()) {
        ZqLineRendererItem* line = CreateLineRendererItem(
            name, "line", owner->lineWidth, pick(owner->materialList, materialIndex), owner->textureMode, 1);
        info->curLineItem = Ref<ZqLineRendererItem>(line);
        if (owner->syncPoint) {
            if (info->stopIndex > 0)
                for (Vector3 p : presentWaypoints(*owner, info->stopIndex)) line->AddPoint(p, false, 0);
            // Growth goes on behind the points just placed. With 5 waypoints, stopIndex 3 sets
            // currentIndex to 3 and stopIndex 8 sets it to 5, where nothing is left to add.
            // Without syncPoint currentIndex keeps its value.
            info->currentIndex = std::min(info->stopIndex, waypoints);
        }
    }
}

// Adds at most one waypoint per call. When the current route changed during the wait, the step is
// dropped and the routine simply waits again.
void ZqLineRendererMgr::StepRoute(const std::string& routeName, const std::string& stateName) {
    // Only the route played last grows, and only with the state it had when the wait began.
    if (routeName != stateName || routeName != _curCoroutineName) return;
    {
        ZqLineRendererItemInfo* info = Find(stateName);
        ZqLineRenderer* owner = info ? info->lineRenderer.get() : nullptr;
        ZqLineRendererItem* line = info ? info->curLineItem.get() : nullptr;
        // A stop index past the waypoints grows up to the last one.
        const int end = owner ? std::min(info->stopIndex, static_cast<int>(owner->addPointList.size())) : 0;
        // With stopIndex 8 and 5 waypoints, end is 5 and the last step happens at currentIndex 4.
        // The bound also keeps the list access below inside the list.
        if (line && info->isStartCoroutine && info->isAddPoint && info->currentIndex < end) {
            // An absent waypoint holds the route where it is.
            if (Transform* waypoint =
                    owner->addPointList[static_cast<std::size_t>(info->currentIndex)].get()) {
                // speed is passed as the duration in seconds, so a larger value makes the segment
                // grow more slowly. The flow line gets the same point and duration and so keeps
                // pace.
                line->AddPoint(waypoint->position(), true, owner->speed);
                if (ZqLineRendererItem* flow = info->curFlowLineItem.get())
                    flow->AddPoint(waypoint->position(), true, owner->speed);
                // The index moves on when the growth starts, not when it ends, so a short interval
                // lets several growths overlap.
                ++info->currentIndex;
            }
        }
    }
}

// Stopping lowers the flags but does not end the routine: it keeps waiting while StepRoute adds
// nothing. Clearing the stop lets the route continue from its currentIndex.
void ZqLineRendererMgr::StopAddPoint(const std::string& name, bool isStop) {
    if (ZqLineRendererItemInfo* info = Find(name)) {
        info->isStartCoroutine = !isStop;
        info->isAddPoint = !isStop;
    }
}

// Takes effect at the next step. A value below currentIndex holds the route but does not take
// drawn points back.
void ZqLineRendererMgr::SetStopIndex(const std::string& name, int index) {
    if (ZqLineRendererItemInfo* info = Find(name)) info->stopIndex = index;
}

void ZqLineRendererMgr::RemoveAllPoint(const std::string& name, bool isIncludeBg) {
    ZqLineRendererItemInfo* info = Find(name);
    if (!info) return;
    // A line created later starts from the first waypoint again, unless syncPoint moves the index.
    // stopIndex and the two flags are left as they are.
    info->currentIndex = 0;
    removeLine(info->curLineItem);
    removeLine(info->curFlowLineItem);
    if (isIncludeBg) removeLine(info->curBgLineItem);
}

void ZqLineRendererMgr::DestroyAll(const std::string& name) {
    ZqLineRendererItemInfo* info = Find(name);
    if (!info) return;
    info->isStartCoroutine = false;
    info->currentIndex = 0;
    info->lineItems.clear();
    info->lineRenderer.reset();
    // Its routine goes with it: a route played again under the name would
    // otherwise grow twice a step.
    if (ZqLineRenderer* old = info->routineOwner.get(); old && info->routine.running())
        old->stopRoutine(info->routine);
    RemoveAllPoint(name, true);
    // Erased last: RemoveAllPoint finds the route by its name, and info points into this map
    // entry.
    lineRendererItemInfoDict.erase(name);
}

ZqLineRendererItem* ZqLineRendererMgr::CreateLineRendererItem(const std::string& name,
                                                              const std::string& lineName, float width,
                                                              std::shared_ptr<Material> material,
                                                              LineTextureMode textureMode, int extraOrder) {
    ZqLineRendererItemInfo* info = Find(name);
    ZqLineRenderer* owner = info ? info->lineRenderer.get() : nullptr;
    if (!owner) return nullptr;
    GameObject& go = GameObject::create(lineName);
    go.setLayer(LayerMask::NameToLayer("UI"));
    auto& line = go.addComponent<LineRenderer>();
    auto& item = go.addComponent<ZqLineRendererItem>();
    go.transform().setParent(owner->lineParent.get(), false);
    item.pointList.clear();
    item.name = name + "_" + lineName;
    line.setPositionCount(0);
    line.textureMode = textureMode;
    // Sorting is relative to the canvas: with a canvas order of 10, the background gets 10 and the
    // main and flow lines get 11, in front of it.
    line.sortingOrder = owner->canvasSortingOrder() + extraOrder;
    // Entries stand in order of creation, which is the order the id of DestroyLine counts in.
    info->lineItems.push_back(Ref<ZqLineRendererItem>(item));
    // Init looks the LineRenderer up on the object, so it can run only after that component was
    // added.
    item.Init(std::move(material), width);
    return &item;
}

// Compares by address and removes the first match only. curLineItem and its siblings are not
// touched, so the line stays in use by the route.
void ZqLineRendererMgr::DestroyLine(const std::string& name, const ZqLineRendererItem* lineItem) {
    ZqLineRendererItemInfo* info = Find(name);
    if (!info) return;
    auto& items = info->lineItems;
    auto it = std::find_if(items.begin(), items.end(),
                           [lineItem](const Ref<ZqLineRendererItem>& r) { return r.get() == lineItem; });
    if (it != items.end()) items.erase(it);
}

// The id is a position, so later entries move down: after removing 0, the former 1 answers to 0.
// An id out of range does nothing.
void ZqLineRendererMgr::DestroyLine(const std::string& name, int id) {
    ZqLineRendererItemInfo* info = Find(name);
    if (!info || id < 0 || id >= static_cast<int>(info->lineItems.size())) return;
    info->lineItems.erase(info->lineItems.begin() + id);
}

} // namespace zq
