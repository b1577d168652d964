#include "platform/gui/log_viewer.h"

namespace zq {

LogViewer::LogViewer() : sink_(std::make_unique<Sink>()) { EngineLog::instance().addSink(sink_.get()); }

// A copy counts from its own creation on.
LogViewer::LogViewer(const LogViewer& o)
    : Component(o), barImage(o.barImage), errorImage(o.errorImage), sink_(std::make_unique<Sink>()) {
    EngineLog::instance().addSink(sink_.get());
}

LogViewer::~LogViewer() { EngineLog::instance().removeSink(sink_.get()); }

} // namespace zq
