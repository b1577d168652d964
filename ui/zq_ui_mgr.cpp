#include "ui/zq_ui_mgr.h"

namespace zq {

void ZqUIMgr::awake() {
    SetInstance(this);
    transUIRoot_ = &transform();
    uiCamera_ = transform().find("ui_camera");
    clickFx_ = transform().find("clickFx");
}

} // namespace zq
