#pragma once
#include "app/client_options.h"

#include <string>

namespace zq {
class Engine;
}

namespace zq::app {

// Runs the engine's frames as the options say (back to back with
// --fixed-step, else in real time), with a status line every --status-every
// seconds, until a frame or time limit, a stop signal, the application's
// own quit or the --until line ends the run. name starts the lines
// ("zq_client", "zq_preview").
void runFrames(Engine& engine, const ClientOptions& opts, const std::string& name);

} // namespace zq::app
