#pragma once
#include "core/events/zq_event_handlers.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zq::app {

// Stands in for the loading screen while the client has none: one short log
// line per event of the start-up chain ("start-up: 1164 hint \"Connecting\"")
// and of the preview client's update ("start-up: 9002 preview update ends"),
// and, since nobody can press the consent panel's button, the consent asked
// for with 1175 is given with 1176 in the next frame.
class StartupChainConsole : public Component {
public:
    const char* typeName() const override { return "StartupChainConsole"; }
    void awake() override;
    void onDestroy() override;

private:
    struct Registered {
        std::int32_t id;
        EventNoneHandler none;
        EventFloatHandler number;
        EventObjectHandler object;
    };
    void line(std::int32_t id, const std::string& what);
    // The group download's sizes as a bar, one line per twentieth.
    void downloadLine(const std::vector<std::int64_t>& sizes);
    Routine agreeNextFrame();
    std::vector<Registered> registered_;
    std::int64_t lastDownloadStep_ = -1;
    std::string lastProgress_[2]; // the bar and its text as last shown
};

} // namespace zq::app
