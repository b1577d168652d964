#include "core/sequence/zq_sequence_mgr.h"

namespace zq {

void ZqSequenceMgr::awake() { SetInstance(this); }

} // namespace zq
