/*
 * Restarts an engine over one folder; closing first keeps the old and new engine from overlapping.
 */
#include "platform/engine/testing/temp_engine.h"

namespace zq::test_support {

Engine& TempEngine::open() {
    close();
    engine_ = std::make_unique<Engine>();
    engine_->application().persistentDataPath = dir_.path().string();
    return *engine_;
}

} // namespace zq::test_support
