#include "platform/base/parent_watch.h"

#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/prctl.h>
#include <unistd.h>

namespace zq {

void stopWithLauncher() {
    const char* text = std::getenv("ZQ_PARENT_PID");
    if (!text) return;
    const std::string value = text;
    unsetenv("ZQ_PARENT_PID");
    pid_t launcher = 0;
    const char* end = value.data() + value.size();
    if (auto [ptr, ec] = std::from_chars(value.data(), end, launcher); ec != std::errc() || ptr != end)
        return;
    if (launcher <= 1) return;
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The launcher may have ended before the request: the parent is then
    // another process already, and no signal would come.
    if (getppid() != launcher) raise(SIGTERM);
}

} // namespace zq
