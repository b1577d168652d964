#include "core/sequence/zq_sequence_mgr.h"

#include "core/common/component_instance.h"

namespace zq {

ZqSequenceMgr* ZqSequenceMgr::instance() { return ComponentInstance<ZqSequenceMgr>::Get(); }
void ZqSequenceMgr::setInstance(ZqSequenceMgr* m) { ComponentInstance<ZqSequenceMgr>::Set(m); }
void ZqSequenceMgr::awake() { setInstance(this); }

} // namespace zq
