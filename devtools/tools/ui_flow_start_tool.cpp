/*
 * Waits kDelay seconds in a routine, then opens the window named by startUIName through the window
 * manager.
 */
#include "devtools/tools/ui_flow_start_tool.h"

#include "platform/base/log.h"
#include "platform/base/value.h"
#include "ui/zq_ui_config.h"
#include "ui/zq_ui_mgr.h"

#include <memory>

namespace zq {

void UIFlowStartTool::start() { startRoutine(OpenAfterDelay()); }

Routine UIFlowStartTool::OpenAfterDelay() {
    co_await seconds(kDelay);
    auto& config = ZqUIConfig::Instance().dicUIProperty;
    // An entry that already exists is kept as it is. The defaults otherwise go into the shared
    // configuration, before CreateUI is called, and stay there for later openings.
    if (!config.count(startUIName)) {
        auto p = std::make_shared<ZqUIProperty>();
        p->layer = 3;
        p->effectIn = 0;
        p->effectOut = 0;
        p->hideOtherWhenOpen = false;
        p->forbidOtherUITouch = true;
        p->needBlurBg = false;
        p->openUIAdaptive = false;
        config[startUIName] = std::move(p);
    }
    ZqUIMgr* mgr = ZqUIMgr::Instance();
    if (!mgr) {
        EngineLog::instance().warning("UIFlowStartTool: no window manager to open " + startUIName);
        co_return;
    }
    mgr->CreateUI(startUIName, Value());
}

} // namespace zq
