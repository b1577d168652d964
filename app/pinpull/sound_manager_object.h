#pragma once

namespace zq::app {

// Creates the sound manager with its effect and music sources once per
// process; whichever scene starts first makes it, it outlives scene loads.
void keepSoundManager();

} // namespace zq::app
