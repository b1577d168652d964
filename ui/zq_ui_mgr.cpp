#include "ui/zq_ui_mgr.h"

#include "core/common/component_instance.h"

namespace zq {

ZqUIMgr* ZqUIMgr::instance() { return ComponentInstance<ZqUIMgr>::Get(); }

void ZqUIMgr::awake() {
    ComponentInstance<ZqUIMgr>::Set(this);
    transUIRoot_ = &transform();
    uiCamera_ = transform().find("ui_camera");
    clickFx_ = transform().find("clickFx");
}

} // namespace zq
