/*
 * Resolves the LogViewer on its own object once in start and borrows that viewer's images for the
 * badge styles, then reads the error count afresh in each onGui call. Both methods share warned_,
 * which keeps a missing viewer to a single warning whether it was absent at start or disappeared
 * later.
 */
#include "devtools/tools/zq_error_log_info_tool.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/gui/on_screen_gui.h"

#include <string>

namespace zq {

void ZqErrorLogInfoTool::start() {
    LogViewer* viewer = gameObject().getComponent<LogViewer>();
    _reporter = Ref<LogViewer>(viewer);
    if (!viewer) {
        // Marks the absence as reported, so onGui returns silently instead of logging again on
        // each call.
        warned_ = true;
        EngineLog::instance().warning("ZqErrorLogInfoTool: no log viewer on " + gameObject().name() +
                                      ": the badge is not shown");
        return;
    }
    _bgStyle.border = {1, 1, 1, 1};
    _bgStyle.picture = viewer->barImage;
    _btnStyle.border = {1, -10, 1, 1};
    _btnStyle.picture = viewer->errorImage;
    _textStyle.border = {1, 1, 1, 1};
    _textStyle.alignment = TextAnchor::MiddleLeft;
    _textStyle.clipping = true;
    _textStyle.fontSize = 30;
    _textStyle.textColor = {1, 0, 0, 1};
}

void ZqErrorLogInfoTool::onGui() {
    LogViewer* viewer = _reporter.get();
    if (!viewer) {
        if (!warned_) EngineLog::instance().warning("ZqErrorLogInfoTool: the log viewer is gone: the badge is not shown");
        warned_ = true;
        return;
    }
    auto& gui = OnScreenGui::current();
    const std::string count = std::to_string(viewer->numOfErrors());
    gui.Window(
        0, {0, 0, 120, 80},
        [&](int) {
            gui.LayoutButton("", 40, 40, _btnStyle); // pressing it does nothing
            gui.Label({55, 25, 105, 30}, count, _textStyle);
        },
        "", _bgStyle);
}

} // namespace zq
