#pragma once
#include "platform/engine/ref.h"
#include "platform/gui/gui_behaviour.h"
#include "platform/gui/gui_style.h"
#include "platform/gui/log_viewer.h"

namespace zq {

// An error-count badge over the on-screen log viewer of its object: a small
// window with the viewer's error icon and its count of error lines.
class ZqErrorLogInfoTool : public GuiBehaviour {
public:
    Ref<LogViewer> _reporter;
    GuiStyle _bgStyle;
    GuiStyle _btnStyle;
    GuiStyle _textStyle;

    void start() override;
    void onGui() override;

private:
    bool warned_ = false;
};

} // namespace zq
