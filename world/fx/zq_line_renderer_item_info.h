#pragma once
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "world/fx/zq_line_renderer_item.h"

#include <vector>

namespace zq {

class ZqLineRenderer;

// The state of one named route: its lines, the component that plays it, and
// how far it has grown.
struct ZqLineRendererItemInfo {
    std::vector<Ref<ZqLineRendererItem>> lineItems;
    Ref<ZqLineRendererItem> curLineItem, curFlowLineItem, curBgLineItem;
    Ref<ZqLineRenderer> lineRenderer;
    // The next waypoint to add; waypoints below stopIndex may be added.
    int currentIndex = 0;
    int stopIndex = 0;
    bool isStartCoroutine = false;
    bool isAddPoint = false;
    // The route's stepping routine, on the component that started it.
    RoutineHandle routine;
    Ref<ZqLineRenderer> routineOwner;
};

} // namespace zq
