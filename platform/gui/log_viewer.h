#pragma once
#include "platform/base/log.h"
#include "platform/engine/component.h"

#include <atomic>
#include <memory>

namespace zq {

class Texture2D;

// The on-screen log viewer: counts the engine log's error lines while it
// lives, and carries the two pictures its badge draws (the bar behind it and
// the error icon).
class LogViewer : public Component {
public:
    LogViewer();
    LogViewer(const LogViewer& o);
    ~LogViewer() override;

    std::size_t numOfErrors() const { return sink_->errors.load(); }
    std::shared_ptr<Texture2D> barImage;
    std::shared_ptr<Texture2D> errorImage;

private:
    struct Sink : LogSink {
        std::atomic<std::size_t> errors{0};
        void write(const LogEntry& e) override {
            if (e.level == LogLevel::Error) ++errors;
        }
    };
    std::unique_ptr<Sink> sink_;
};

} // namespace zq
