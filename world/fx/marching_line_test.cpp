/*
 * Draws one line between two referenced scene objects when the component starts, or logs an error
 * if either is missing.
 */
#include "world/fx/marching_line_test.h"

#include "platform/base/log.h"
#include "platform/engine/transform.h"
#include "world/fx/line_manager.h"

namespace zq {

void MarchingLineTest::start() {
    Transform* from = marchingLineStart.get();
    Transform* to = marchingLineEnd.get();
    if (!from || !to) {
        EngineLog::instance().error("MarchingLineTest on " + name() +
                                    ": marchingLineStart and marchingLineEnd are needed");
        return;
    }
    // The positions are read once, so the line does not follow objects that move later.
    m_lineHandles.push_back(LineManager::Instance().DrawLine(from->position(), to->position(),
                                                             marchingLineColor, marchingLineSpeed));
}

} // namespace zq
